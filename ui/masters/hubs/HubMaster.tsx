import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FormField } from '../../frame/widgets/FormField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { useStoredList } from '../../frame/widgets/useStoredList';
import { listOf, SERVER_ERROR } from '../shared/masterCalls';
import '../masters.css';
import { loadHubs, saveHub } from './hubCalls';
import { DEFAULT_HUB_TYPES, HUB_TYPES_KEY, newHubForm, openHubRecord, type HubForm } from './hubRecord';
import { HubTypeManager } from './HubTypeManager';

type HubRow = Record<string, unknown>;

/** The company's branches, godowns and vans: listed, created and altered (never deleted here). */
export function HubMaster({ setScreen, activeCompany }: ScreenModuleProps) {
  const [view, setView] = useState<'list' | 'form'>('list');
  const [hubs, setHubs] = useState<HubRow[]>([]);
  const [types, setTypes] = useStoredList(HUB_TYPES_KEY, DEFAULT_HUB_TYPES);
  const [form, setForm] = useState<HubForm>(() => newHubForm(types));
  const [altering, setAltering] = useState(false);
  const [managing, setManaging] = useState(false);
  const [busy, setBusy] = useState(true);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    setBusy(true);
    try {
      const loaded = listOf<HubRow>(await loadHubs());
      if (loaded && mounted.current) setHubs(loaded);
    } catch (error) {
      console.warn('hubs could not be loaded', error);
    } finally {
      if (mounted.current) setBusy(false);
    }
  }, []);

  // A company switch shows the newly active company's hubs.
  const companyId = activeCompany?.company_id;
  useEffect(() => {
    void refresh();
  }, [refresh, companyId]);

  const openForm = (record: HubRow | null) => {
    setForm(record ? openHubRecord(record) : newHubForm(types));
    setAltering(record !== null);
    setView('form');
  };
  const setField = <K extends keyof HubForm>(field: K, value: HubForm[K]) => setForm((previous) => ({ ...previous, [field]: value }));

  const save = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    try {
      const answer = await saveHub(form, altering);
      if (answer.success) {
        browser.alert(answer.message);
        await refresh();
        if (mounted.current) setView('list');
      } else {
        browser.alert(`❌ Error: ${answer.message}`);
      }
    } catch {
      browser.alert(SERVER_ERROR);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  return (
    <main className="screen" aria-label="HubMaster">
      <ScreenHeader title="📍 Smart Hubs / Branches" onBack={() => setScreen('Back')}>
        {view === 'list' && (
          <button className="btn btn-primary btn-small" type="button" onClick={() => openForm(null)}>
            + Create Hub
          </button>
        )}
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <section aria-label="Hub list">
            <div className="table-wrap">
              <table className="data-table">
                <thead>
                  <tr>
                    <th>Hub Name</th>
                    <th>Type</th>
                    <th>Manager / In-charge</th>
                    <th className="num">Action</th>
                  </tr>
                </thead>
                <tbody>
                  {hubs.length === 0 ? (
                    <tr>
                      <td className="empty-state" colSpan={4}>
                        {busy ? 'Loading Hubs...' : 'No Hubs found. Create one!'}
                      </td>
                    </tr>
                  ) : (
                    hubs.map((hub, index) => (
                      <tr key={String(hub.hub_id ?? `row-${index}`)} className="data-row">
                        <td>
                          <span className="cell-main">{String(hub.hub_name ?? '')}</span>
                          {hub.is_active === false && <span className="cell-sub flag-inactive"> Inactive</span>}
                        </td>
                        <td>{String(hub.hub_type ?? '')}</td>
                        <td>{String(hub.manager_name || '-')}</td>
                        <td>
                          <div className="row-actions">
                            <button className="btn btn-row" type="button" onClick={() => openForm(hub)}>
                              Edit
                            </button>
                          </div>
                        </td>
                      </tr>
                    ))
                  )}
                </tbody>
              </table>
            </div>
          </section>
        ) : (
          <form className="profile-form master-form" onSubmit={(event) => void save(event)} aria-label="Hub form">
            <h2 className="master-form-heading">{altering ? '✏️ Alter Hub' : '✨ Create New Hub'}</h2>
            <div className="form-grid">
              <FormField label={<>Hub / Godown Name <span className="required">*</span></>}>
                <input
                  className="input"
                  type="text"
                  required
                  autoFocus
                  autoComplete="off"
                  value={form.hub_name}
                  onChange={(event) => setField('hub_name', event.target.value)}
                />
              </FormField>
              <FormField
                label="Hub Type"
                action={
                  <button className="btn btn-link btn-small" type="button" onClick={() => setManaging(true)}>
                    ⚙️ Manage Types
                  </button>
                }
              >
                <select className="input" aria-label="Hub Type" value={form.hub_type} onChange={(event) => setField('hub_type', event.target.value)}>
                  {(types.includes(form.hub_type) || form.hub_type === '' ? types : [...types, form.hub_type]).map((type) => (
                    <option key={type} value={type}>
                      {type}
                    </option>
                  ))}
                </select>
              </FormField>
              <FormField label="Manager / Driver Name">
                <input className="input" type="text" value={form.manager_name} onChange={(event) => setField('manager_name', event.target.value)} />
              </FormField>
              <FormField label="Physical Address" wide>
                <textarea
                  className="input textarea"
                  rows={3}
                  placeholder="Optional details..."
                  value={form.address}
                  onChange={(event) => setField('address', event.target.value)}
                />
              </FormField>
            </div>
            <div className="form-footer">
              <button className="btn btn-secondary" type="button" onClick={() => setView('list')}>
                Cancel
              </button>
              <button className="btn btn-primary" type="submit" disabled={busy}>
                {busy ? 'Saving...' : '💾 Save Hub'}
              </button>
            </div>
          </form>
        )}
      </div>
      {managing && <HubTypeManager types={types} onChange={setTypes} onClose={() => setManaging(false)} />}
    </main>
  );
}
