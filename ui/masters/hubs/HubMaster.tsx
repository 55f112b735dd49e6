import { useState } from 'react';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FormField } from '../../frame/widgets/FormField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { useStoredList } from '../../frame/widgets/useStoredList';
import { runMasterSave } from '../kit/masterFlow';
import { MasterForm } from '../kit/MasterForm';
import { MasterHeaderButtons } from '../kit/MasterHeaderButtons';
import { MasterList } from '../kit/MasterList';
import { useMasterRecords, useMasterView, useMounted } from '../kit/useMasterRecords';
import '../masters.css';
import { loadHubs, saveHub } from './hubCalls';
import { DEFAULT_HUB_TYPES, HUB_TYPES_KEY, newHubForm, openHubRecord, type HubForm } from './hubRecord';
import { HubTypeManager } from './HubTypeManager';

type HubRow = Record<string, unknown>;

const HUB_COLUMNS = [{ header: 'Hub Name' }, { header: 'Type' }, { header: 'Manager / In-charge' }];

/** The company's branches, godowns and vans: listed, created and altered (never deleted here). */
export function HubMaster({ setScreen, activeCompany }: ScreenModuleProps) {
  const [types, setTypes] = useStoredList(HUB_TYPES_KEY, DEFAULT_HUB_TYPES);
  // A company switch shows the newly active company's hubs.
  const { records: hubs, loading, refresh } = useMasterRecords<HubRow>(loadHubs, 'hubs', activeCompany?.company_id);
  const { view, form, setForm, altering, openForm, showList } = useMasterView<HubRow, HubForm>(() => newHubForm(types), openHubRecord);
  const [managing, setManaging] = useState(false);
  const [saving, setSaving] = useState(false);
  const mounted = useMounted();

  const setField = <K extends keyof HubForm>(field: K, value: HubForm[K]) => setForm((previous) => ({ ...previous, [field]: value }));

  const save = async () => {
    setSaving(true);
    if ((await runMasterSave(() => saveHub(form, altering), { announce: true })) === 'saved') {
      await refresh();
      if (mounted.current) showList();
    }
    if (mounted.current) setSaving(false);
  };

  return (
    <main className="screen" aria-label="HubMaster">
      <ScreenHeader title="📍 Smart Hubs / Branches" onBack={() => setScreen('Back')}>
        <MasterHeaderButtons view={view} createLabel="+ Create Hub" onCreate={() => openForm(null)} />
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <MasterList
            label="Hub list"
            columns={HUB_COLUMNS}
            rows={hubs}
            rowKey={(hub, index) => String(hub.hub_id ?? `row-${index}`)}
            emptyText={loading ? 'Loading Hubs...' : 'No Hubs found. Create one!'}
            onOpen={(hub) => openForm(hub)}
            openOnRowClick={false}
            editLabel="Edit"
            cells={(hub) => (
              <>
                <td>
                  <span className="cell-main">{String(hub.hub_name ?? '')}</span>
                  {hub.is_active === false && <span className="cell-sub flag-inactive"> Inactive</span>}
                </td>
                <td>{String(hub.hub_type ?? '')}</td>
                <td>{String(hub.manager_name || '-')}</td>
              </>
            )}
          />
        ) : (
          <MasterForm
            label="Hub form"
            heading={altering ? '✏️ Alter Hub' : '✨ Create New Hub'}
            saveLabel="💾 Save Hub"
            savingLabel="Saving..."
            saving={saving || loading}
            onSave={() => void save()}
            onCancel={showList}
          >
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
          </MasterForm>
        )}
      </div>
      {managing && <HubTypeManager types={types} onChange={setTypes} onClose={() => setManaging(false)} />}
    </main>
  );
}
