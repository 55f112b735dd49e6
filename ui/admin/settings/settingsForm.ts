// What the Settings screen shows and changes, apart from the drawing: the
// auto-saved switches, the price level list, the backup choices.

import type { SettingsRecord } from '../../frame/settings';

export interface FeatureSwitch {
  field: keyof SettingsRecord & string;
  label: string;
  note: string;
  tag?: string;
}

/** "General Features": every switch saves the record at once. */
export const FEATURE_SWITCHES: readonly FeatureSwitch[] = [
  { field: 'enableSizeAndCategory', label: 'Enable Item Size / Category', note: 'Show Size columns in vouchers.' },
  { field: 'darkMode', label: '🌙 Enable Dark Mode', note: 'Switch the entire software to a dark theme.' },
  { field: 'auto_whatsapp', label: '📱 Auto-WhatsApp Bills', note: 'Send PDF directly to party upon save.' },
  { field: 'enableMsmeTracking', label: 'Enable MSME Form 1', note: 'Track MSME vendor dues over 45 days for CA.' },
  { field: 'preventNegativeStock', label: 'Prevent Negative Stock', note: 'Stop billing if item stock goes below zero.' },
  { field: 'enableItemDescription', label: 'Enable Item Description', note: 'Show extra description box below item name.' },
  { field: 'enableAutoRoundOff', label: 'Enable Auto Round-Off', note: 'Round off grand total to nearest Rupee.' },
  { field: 'enableOrderProcessing', label: 'Enable Order Processing', note: 'Show SO, PO, Quotations, and Proforma.' },
  { field: 'enableStoreManagement', label: 'Enable Store Management', note: 'Track goods via Purchase (In) & Challan (Out).' },
  { field: 'enableAdvancedInventory', label: 'Enable Advanced Inventory', note: 'Show Delivery/Receipt Notes & Rejections.' },
  { field: 'enableEInvoice', label: 'Enable E-Invoicing (IRN)', note: 'Mandatory for Turnover > 5 Cr.', tag: 'Govt' },
  { field: 'enablePosBilling', label: 'Enable POS Billing', note: 'Fast retail POS interface.' },
  { field: 'enableSmartHubs', label: 'Enable Multi-Branch / Hubs', note: 'Manage multiple godowns or branches.' },
  { field: 'enableBatchAndExpiry', label: 'Enable Batch & Expiry', note: 'Track manufacturing batches.' },
  { field: 'enablePriceLevel', label: 'Enable Price Levels', note: 'Different rates for Wholesale/Retail.' },
];

/** Beside the valuation method: the report it feeds. */
export const STOCK_AGING_SWITCH: FeatureSwitch = {
  field: 'enableStockAging',
  label: 'Enable Stock Aging Report',
  note: 'Show how long stock has been lying, by the valuation method below.',
};

/** Print choices: absent means on; only an explicit false is off. */
export const PRINT_SWITCHES: readonly FeatureSwitch[] = [
  { field: 'print_showLogo', label: 'Print Logo on Bill?', note: '' },
  { field: 'print_showBank', label: 'Show Bank Details', note: 'Print A/c No. & IFSC on Bill' },
  { field: 'print_showTerms', label: 'Show Terms & Conditions', note: 'Print Narration/Terms on Bill' },
];

export function isOn(record: SettingsRecord, field: string, absentMeans = false): boolean {
  const value = record[field];
  return value === undefined ? absentMeans : value === true;
}

/** The record with one field changed; everything else (masked secrets included) as it was. */
export function withField(record: SettingsRecord, field: string, value: unknown): SettingsRecord {
  return { ...record, [field]: value };
}

/** A trimmed, new, non-empty name is appended; anything else leaves the list as it is. */
export function addPriceLevel(levels: readonly string[], typed: string): string[] {
  const name = typed.trim();
  if (name === '' || levels.includes(name)) return [...levels];
  return [...levels, name];
}

/** A non-empty answer that differs replaces the name, trimmed. */
export function renamePriceLevel(levels: readonly string[], index: number, answer: string | null): string[] {
  const name = answer?.trim() ?? '';
  if (name === '' || name === levels[index]) return [...levels];
  return levels.map((level, at) => (at === index ? name : level));
}

export const BACKUP_CHOICES: readonly { hours: number; label: string }[] = [
  { hours: 0, label: '❌ OFF (Manual Only)' },
  { hours: 2, label: '⏱️ Every 2 Hours' },
  { hours: 6, label: '⏱️ Every 6 Hours' },
  { hours: 12, label: '📅 Every 12 Hours' },
  { hours: 24, label: '📆 Once a Day (24 Hrs)' },
];

/**
 * The number the catalogue is published with: the active company's phone,
 * else its mobile, else what the server's catalogue answer names.
 */
export function catalogueWhatsappNumber(company: Record<string, unknown> | null | undefined, answered: unknown): string {
  for (const field of ['company_phone', 'mobile_number']) {
    const value = company?.[field];
    if (typeof value === 'string' && value !== '') return value;
  }
  return typeof answered === 'string' ? answered : '';
}
