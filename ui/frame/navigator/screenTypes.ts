// The properties the navigator hands to screens. Each screen gets `setScreen`
// and the subset the screen table names for it.

import type { CompanyRecord } from '../companies';
import type { UserPermissions } from '../menu/gates';
import type { SettingsRecord } from '../settings';
import type { VchRef } from './stack';

export type SetScreen = (name: string, vchNo?: VchRef, party?: string | null) => void;

/** The active company: the record chosen at login, with the profile's fields. */
export interface ActiveCompany extends CompanyRecord {
  company_type?: string;
}

/** A branch or godown chosen on the dashboard; `hub_id` "ALL" is an Admin's consolidated view. */
export interface Hub {
  hub_id: number | string;
  hub_name: string;
  hub_type?: string;
  [field: string]: unknown;
}

/** The record `InvoicePrint` shows: `invoice` and `items` as the print endpoints answer. */
export interface PrintData {
  invoice?: Record<string, unknown>;
  items?: Record<string, unknown>[];
  [field: string]: unknown;
}

/** Everything the navigator can give; the screen table picks from it by name. */
export interface NavigatorProps {
  setScreen: SetScreen;
  setPrintData(record: PrintData | null): void;
  printData: PrintData | null;
  activeCompany: ActiveCompany | null;
  setActiveCompany(company: ActiveCompany | null): void;
  onLogout(): void;
  userRole: string;
  userPermissions: UserPermissions | null;
  settings: SettingsRecord;
  setSettings(record: SettingsRecord): void;
  activeHub: Hub | null;
  setActiveHub(hub: Hub | null): void;
  editVchNo: VchRef;
  fromDate: string;
  setFromDate(date: string): void;
  toDate: string;
  setToDate(date: string): void;
  selectedParty: string;
  setSelectedParty(party: string): void;
  reportView: string;
  setReportView(view: string): void;
  /** The active company's id, for the company profile. */
  companyId: number | null;
}

export type NavigatorPropName = Exclude<keyof NavigatorProps, 'setScreen'>;

/** Fixed properties that tell a shared module which of its screens it is showing. */
export interface FixedScreenProps {
  type?: string;
  defaultVchType?: string;
}

/** What every screen module receives: its name, `setScreen`, and its share of the rest. */
export type ScreenModuleProps = { screenName: string; setScreen: SetScreen } & FixedScreenProps &
  Partial<Omit<NavigatorProps, 'setScreen'>>;
