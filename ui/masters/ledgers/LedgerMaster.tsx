import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { DEFAULT_PRICE_LEVELS } from '../../frame/settings';
import { PRICE_LEVELS_KEY } from '../../frame/storageKeys';
import { ListManager } from '../../frame/widgets/ListManager';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { useStoredList } from '../../frame/widgets/useStoredList';
import { runMasterDelete, runMasterSave } from '../kit/masterFlow';
import { MasterHeaderButtons } from '../kit/MasterHeaderButtons';
import { useMasterRecords, useMasterView, useMounted } from '../kit/useMasterRecords';
import { activeCompanyId, listOf, SERVER_ERROR, type GroupRecord } from '../shared/masterCalls';
import '../masters.css';
import { lookupIfsc } from './ifsc';
import {
  createLedgerGroup,
  deleteLedger,
  fetchGstinDetails,
  GROUP_NATURES,
  guessLedgerGroup,
  loadLedgerGroups,
  loadLedgers,
  saveLedger,
} from './ledgerCalls';
import { exportPartyDirectory, printPartyDirectory } from './ledgerDirectory';
import {
  applyLedgerChange,
  cleanGuess,
  CUSTOM,
  effectiveGroup,
  GSTIN_LENGTH,
  ledgerSaveBody,
  namesNewGroup,
  newGroupPlacement,
  newLedgerForm,
  openLedgerRecord,
  resolvePlace,
  type LedgerForm,
} from './ledgerRecord';
import { visibleLedgers, type LedgerRow } from './ledgerSearch';
import { LedgerFormView, type LedgerFormBusy, type ManagedList } from './LedgerFormView';
import { LedgerList } from './LedgerList';
import { cityChoices, countryChoices, stateChoices } from './places';

export const DEFAULT_GST_RATES = ['0', '5', '12', '18', '28'] as const;

const MANAGER_TITLES: Record<ManagedList, { title: string; kind: string }> = {
  groups: { title: 'Manage Ledger Groups', kind: 'Group' },
  countries: { title: 'Manage Countries', kind: 'Country' },
  states: { title: 'Manage States', kind: 'State' },
  cities: { title: 'Manage Cities', kind: 'City' },
  gstRates: { title: 'Manage GST Rates', kind: 'GST Rate' },
  priceLevels: { title: 'Manage Price Levels', kind: 'Price Level' },
};

const IDLE: LedgerFormBusy = { saving: false, guessing: false, gstin: false, ifsc: false };

/**
 * The accounts of the active company: parties, banks, cash, taxes, income and
 * expense heads. A list with its search, and a form that creates or alters one
 * ledger; the choice lists of the form grow on this PC.
 */
export function LedgerMaster({ setScreen, settings = {} }: ScreenModuleProps) {
  const { records: ledgers, refresh: refreshLedgers } = useMasterRecords<LedgerRow>(loadLedgers, 'ledgers');
  const [groups, setGroups] = useState<GroupRecord[]>([]);
  const [groupNames, setGroupNames] = useState<string[]>([]);
  const {
    view,
    form,
    setForm: setFormState,
    altering,
    formKey,
    openForm,
    showList,
  } = useMasterView<LedgerRow, LedgerForm>(newLedgerForm, (ledger) => openLedgerRecord(ledger, groupNames));
  const [search, setSearch] = useState('');
  const [busy, setBusy] = useState<LedgerFormBusy>(IDLE);
  const [manager, setManager] = useState<ManagedList | null>(null);
  const [newGroupParent, setNewGroupParent] = useState('');
  const [newGroupNature, setNewGroupNature] = useState('Assets');

  const [userCountries, setUserCountries] = useStoredList('erp_countries', []);
  const [userStates, setUserStates] = useStoredList('erp_states', []);
  const [userCities, setUserCities] = useStoredList('erp_cities', []);
  const [gstRates, setGstRates] = useStoredList('erp_gst_rates', DEFAULT_GST_RATES);
  const [priceLevels, setPriceLevels] = useStoredList(PRICE_LEVELS_KEY, DEFAULT_PRICE_LEVELS);

  const mounted = useMounted();

  const setBusyFlag = (flag: keyof LedgerFormBusy, value: boolean) => {
    if (mounted.current) setBusy((previous) => ({ ...previous, [flag]: value }));
  };

  const refreshGroups = useCallback(async () => {
    try {
      const loaded = listOf<GroupRecord>(await loadLedgerGroups());
      if (loaded && mounted.current) {
        setGroups(loaded);
        setGroupNames(loaded.map((group) => group.group_name));
      }
    } catch (error) {
      console.warn('ledger groups could not be loaded', error);
    }
  }, []);

  useEffect(() => {
    void refreshGroups();
  }, [refreshGroups]);

  const shown = useMemo(() => visibleLedgers(ledgers, search), [ledgers, search]);

  // The form a slow answer belongs to: a bank's name must not land in the
  // next ledger the user opened meanwhile.
  const openedForm = useRef(0);
  openedForm.current = formKey;

  /** A change from a slow answer, applied only while its form is still the one shown. */
  const updateFormOf = (forForm: number, update: (previous: LedgerForm) => LedgerForm) => {
    if (mounted.current && openedForm.current === forForm) setFormState(update);
  };

  const runIfscLookup = async (code: string) => {
    const forForm = openedForm.current;
    setBusyFlag('ifsc', true);
    const found = await lookupIfsc(code);
    setBusyFlag('ifsc', false);
    if (found) updateFormOf(forForm, (previous) => ({ ...previous, ...found }));
  };

  const setField = (field: string, value: unknown) => {
    setFormState((previous) => applyLedgerChange(previous, field, value).form);
    // Whether to ask the bank directories depends only on the field and its new value.
    const code = applyLedgerChange(form, field, value).lookupIfsc;
    if (code) void runIfscLookup(code);
  };

  /** A typed place or group joins its list when it is new there. */
  const remember = (name: string, list: readonly string[], builtIn: readonly string[], add: (next: string[]) => void) => {
    if (name && !list.includes(name) && !builtIn.includes(name)) add([...list, name]);
  };

  const save = async () => {
    const group = effectiveGroup(form);
    if (form.group_name === CUSTOM && group && !groupNames.includes(group)) setGroupNames([...groupNames, group]);
    const country = resolvePlace(form.country, form.custom_country);
    const state = resolvePlace(form.state, form.custom_state);
    const city = resolvePlace(form.city, form.custom_city);
    if (form.country === CUSTOM) remember(country, userCountries, countryChoices([]), setUserCountries);
    if (form.state === CUSTOM) remember(state, userStates, stateChoices(country, []), setUserStates);
    if (form.city === CUSTOM) remember(city, userCities, cityChoices(state, []), setUserCities);

    if (String(form.ledger_name ?? '').trim() === '' || group === '') {
      browser.alert('Name & Group required!');
      return;
    }
    const newGroup = namesNewGroup(form, groups.map((record) => record.group_name));
    if (newGroup && newGroupPlacement(form) === '') {
      browser.alert(`Choose where the new group '${group}' goes (New Group Under).`);
      return;
    }
    const body = ledgerSaveBody(form, { group, country, state, city, newGroup }, activeCompanyId());
    setBusyFlag('saving', true);
    if ((await runMasterSave(() => saveLedger(body, altering ? form.ledger_id : null), { announce: false })) === 'saved') {
      if (newGroup) await refreshGroups();
      await refreshLedgers();
      if (mounted.current) showList();
    }
    setBusyFlag('saving', false);
  };

  const remove = async (ledger: LedgerRow) => {
    const question = `Delete Ledger '${ledger.ledger_name ?? ''}'?`;
    if (await runMasterDelete(question, () => deleteLedger(ledger.ledger_id as number | string), { announce: false })) {
      await refreshLedgers();
    }
  };

  const guessGroup = async () => {
    const name = String(form.ledger_name ?? '');
    if (name.trim() === '') {
      browser.alert('⚠️ Please type a Ledger Name first!');
      return;
    }
    const apiKey = typeof settings.aiApiKey === 'string' ? settings.aiApiKey : '';
    if (!apiKey) {
      browser.alert('⚠️ API Key missing in Settings!');
      return;
    }
    const forForm = openedForm.current;
    setBusyFlag('guessing', true);
    try {
      const answer = await guessLedgerGroup(name, apiKey);
      if (!answer.success) {
        browser.alert(`❌ AI Error: ${answer.message}`);
        return;
      }
      const guess = cleanGuess(answer.body.group);
      const known = groupNames.find((groupName) => groupName.toLowerCase() === guess.toLowerCase());
      if (known !== undefined) {
        updateFormOf(forForm, (previous) => ({ ...previous, group_name: known }));
      } else {
        // The guess names its place in the standard chart; the save creates the group there.
        const parent = cleanGuess(answer.body.parent_group);
        const nature = cleanGuess(answer.body.primary_type);
        const knownParent = groups.some((record) => record.group_name === parent);
        updateFormOf(forForm, (previous) => ({
          ...previous,
          group_name: CUSTOM,
          custom_group: guess,
          custom_group_parent: knownParent ? parent : '',
          custom_group_primary_type: knownParent ? '' : nature,
        }));
        browser.alert(`🤖 AI guess: ${guess}`);
      }
    } catch {
      browser.alert('❌ Backend Error!');
    } finally {
      setBusyFlag('guessing', false);
    }
  };

  const fetchGstin = async () => {
    const gstin = String(form.gstin ?? '');
    if (gstin.length !== GSTIN_LENGTH) {
      browser.alert('⚠️ Enter 15-digit GSTIN.');
      return;
    }
    const key = typeof settings.gstinApiKey === 'string' ? settings.gstinApiKey : '';
    if (!key) {
      browser.alert('⚠️ GST API KEY MISSING in Settings.');
      return;
    }
    const forForm = openedForm.current;
    setBusyFlag('gstin', true);
    try {
      const answer = await fetchGstinDetails(gstin, key);
      if (!answer.success) {
        browser.alert(`❌ Error: ${answer.message}`);
        return;
      }
      const data = (answer.data && typeof answer.data === 'object' ? answer.data : {}) as Record<string, unknown>;
      const legalName = typeof data.legal_name === 'string' ? data.legal_name : '';
      // A lookup answered from rules alone (no portal account) knows the state
      // and PAN but not the address: an empty answer must not wipe what the
      // user already typed.
      const filled = (value: unknown, kept: string) => (typeof value === 'string' && value !== '' ? value : kept);
      updateFormOf(forForm, (previous) => ({
        ...previous,
        ledger_name: previous.ledger_name || legalName,
        address: filled(data.address, previous.address),
        state: filled(data.state, previous.state),
        pan_no: filled(data.pan, previous.pan_no),
        country: 'India',
        registration_type: 'Regular',
      }));
      browser.alert(`✅ Details Fetched: ${legalName}`);
    } catch {
      browser.alert('❌ Server connection failed.');
    } finally {
      setBusyFlag('gstin', false);
    }
  };

  const closeManager = useCallback(() => setManager(null), []);

  const addToManagedList = async (text: string): Promise<boolean> => {
    if (manager === 'groups') {
      try {
        const answer = await createLedgerGroup(text, newGroupParent, newGroupNature);
        if (!answer.success) {
          browser.alert(answer.message);
          return false;
        }
        await refreshGroups();
        setNewGroupParent('');
        return true;
      } catch {
        browser.alert(SERVER_ERROR);
        return false;
      }
    }
    const [list, setList] = managedList(manager);
    if (!list.includes(text)) setList([...list, text]);
    return true;
  };

  const managedList = (which: ManagedList | null): [readonly string[], (next: string[]) => void] => {
    switch (which) {
      case 'groups':
        return [groupNames, setGroupNames];
      case 'countries':
        return [userCountries, setUserCountries];
      case 'states':
        return [userStates, setUserStates];
      case 'cities':
        return [userCities, setUserCities];
      case 'gstRates':
        return [gstRates, setGstRates];
      default:
        return [priceLevels, setPriceLevels];
    }
  };

  const [managedEntries, setManagedEntries] = managedList(manager);

  return (
    <main className="screen" aria-label="LedgerMaster">
      <ScreenHeader title="📘 Ledger Master" onBack={() => setScreen('Back')}>
        <MasterHeaderButtons
          view={view}
          createLabel="+ Create Ledger"
          onCreate={() => openForm(null)}
          onList={showList}
          onExport={() => exportPartyDirectory(shown)}
          onPrint={() => printPartyDirectory(shown)}
        />
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <LedgerList
            ledgers={shown}
            total={ledgers.length}
            search={search}
            onSearch={setSearch}
            onOpen={(ledger) => openForm(ledger)}
            onDelete={(ledger) => void remove(ledger)}
            keyboardActive={manager === null}
          />
        ) : (
          <LedgerFormView
            key={formKey}
            form={form}
            altering={altering}
            groups={groups}
            userCountries={userCountries}
            userStates={userStates}
            userCities={userCities}
            gstRates={gstRates}
            priceLevels={priceLevels}
            showPriceLevel={settings.enablePriceLevel === true}
            busy={busy}
            setField={setField}
            setForm={(update) => setFormState(update)}
            onGuessGroup={() => void guessGroup()}
            onFetchGstin={() => void fetchGstin()}
            onManage={setManager}
            onSave={() => void save()}
            onCancel={showList}
          />
        )}
      </div>
      {manager && (
        <ListManager
          title={MANAGER_TITLES[manager].title}
          kind={MANAGER_TITLES[manager].kind}
          entries={managedEntries}
          trimOnRename={manager === 'priceLevels'}
          onAdd={addToManagedList}
          onChange={setManagedEntries}
          onClose={closeManager}
        >
          {manager === 'groups' && (
            <>
              <label className="field">
                <span className="field-label">Group Nature (Type)</span>
                <select className="input" value={newGroupNature} onChange={(event) => setNewGroupNature(event.target.value)}>
                  {GROUP_NATURES.map((nature) => (
                    <option key={nature.value} value={nature.value}>
                      {nature.label}
                    </option>
                  ))}
                </select>
              </label>
              <label className="field">
                <span className="field-label">Parent Group</span>
                <select className="input" value={newGroupParent} onChange={(event) => setNewGroupParent(event.target.value)}>
                  <option value="">-- No Parent (Main Group) --</option>
                  {groupNames.map((name) => (
                    <option key={name} value={name}>
                      {name}
                    </option>
                  ))}
                </select>
              </label>
            </>
          )}
        </ListManager>
      )}
    </main>
  );
}
