import { mayLeave } from '../entry/unsavedChanges';
import { BACK, DASHBOARD } from '../navigator/stack';
import { moduleComponent } from '../navigator/ScreenView';
import type { Hub, PrintData, SetScreen } from '../navigator/screenTypes';
import type { SettingsRecord } from '../settings';
import type { SalesTabsState } from './salesTabs';

export interface SalesTabsViewProps {
  state: SalesTabsState;
  onActivate(id: number): void;
  onClose(id: number): void;
  onAdd(): void;
  onHide(): void;
  setScreen: SetScreen;
  settings?: SettingsRecord;
  activeHub?: Hub | null;
  setPrintData?: (record: PrintData | null) => void;
}

/**
 * Several sales invoices at once. Every tab keeps its own entry mounted while
 * another is shown, so a half-typed invoice survives a look at the next
 * customer's. Back and Dashboard from an entry only hide the tabs.
 */
export function SalesTabsView({ state, onActivate, onClose, onAdd, onHide, setScreen, settings, activeHub, setPrintData }: SalesTabsViewProps) {
  const InvoiceEntry = moduleComponent('InvoiceEntry');
  const entrySetScreen: SetScreen = (name, vchNo, party) => {
    if (name === BACK || name === DASHBOARD) {
      // Hiding the tabs ends their entries.
      if (mayLeave()) onHide();
    }
    else setScreen(name, vchNo, party);
  };
  return (
    <div className="sales-tabs">
      <div className="sales-tab-strip" role="tablist" aria-label="Sales tabs">
        {state.tabs.map((tab) => {
          const active = tab.id === state.activeId;
          return (
            <div key={tab.id} className={active ? 'sales-tab active' : 'sales-tab'}>
              <button className="sales-tab-title" type="button" role="tab" aria-selected={active} onClick={() => onActivate(tab.id)}>
                🧾 {tab.title}
              </button>
              <button className="sales-tab-close" type="button" aria-label={`Close ${tab.title}`} onClick={() => onClose(tab.id)}>
                ×
              </button>
            </div>
          );
        })}
        <button className="btn btn-secondary btn-small sales-tab-new" type="button" onClick={onAdd}>
          + New
        </button>
      </div>
      {state.tabs.map((tab) => (
        <div key={`${tab.id}-${state.round}`} className="sales-tab-panel" role="tabpanel" aria-label={tab.title} hidden={tab.id !== state.activeId}>
          <InvoiceEntry
            screenName="Sales"
            type="Sales"
            setScreen={entrySetScreen}
            settings={settings}
            activeHub={activeHub}
            setPrintData={setPrintData}
          />
        </div>
      ))}
    </div>
  );
}
