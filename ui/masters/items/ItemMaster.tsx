import { useCallback, useEffect, useMemo, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ListManager } from '../../frame/widgets/ListManager';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { useStoredList } from '../../frame/widgets/useStoredList';
import { runMasterDelete, runMasterSave } from '../kit/masterFlow';
import { MasterHeaderButtons } from '../kit/MasterHeaderButtons';
import { useMasterRecords, useMasterView, useMounted } from '../kit/useMasterRecords';
import { activeCompanyId, listOf, SERVER_ERROR, type GroupRecord } from '../shared/masterCalls';
import '../masters.css';
import { createItemGroup, deleteItem, findHsnAndRate, loadItemGroups, loadItems, saveItem } from './itemCalls';
import { exportItemDirectory, printItemDirectory } from './itemDirectory';
import { ItemFormView, type ItemList } from './ItemFormView';
import { ItemListView } from './ItemListView';
import {
  applyHsnAnswer,
  applyItemChange,
  DEFAULT_CATEGORIES,
  DEFAULT_UNITS,
  DEFAULT_UQC,
  itemSaveBody,
  newItemForm,
  openItemRecord,
  type ItemForm,
} from './itemRecord';
import { visibleItems, type ItemRow } from './itemSearch';

export const HSN_NEEDS_NAME = "⚠️ मुनीम जी को HSN ढूँढने के लिए पहले 'Stock Item Name' लिखना ज़रूरी है!";

const MANAGER_TITLES: Record<ItemList, { title: string; kind: string }> = {
  groups: { title: 'Manage Item Groups', kind: 'Group' },
  categories: { title: 'Manage Item Categories', kind: 'Category' },
  units: { title: 'Manage Units', kind: 'Unit' },
  uqc: { title: 'Manage UQC', kind: 'UQC' },
};

/**
 * The stock items of the active company: a list with its search, and a form
 * for one item with its group, categories, unit, rates and GST details.
 */
export function ItemMaster({ setScreen, settings = {} }: ScreenModuleProps) {
  const { records: items, loading, refresh: refreshItems } = useMasterRecords<ItemRow>(loadItems, 'items');
  const { view, form, setForm, altering, formKey, openForm, showList } = useMasterView<ItemRow, ItemForm>(newItemForm, openItemRecord);
  const [groups, setGroups] = useState<GroupRecord[]>([]);
  const [groupNames, setGroupNames] = useState<string[]>([]);
  const [search, setSearch] = useState('');
  const [saving, setSaving] = useState(false);
  const [findingHsn, setFindingHsn] = useState(false);
  const [manager, setManager] = useState<ItemList | null>(null);
  const [newGroupParent, setNewGroupParent] = useState('');

  const [categories, setCategories] = useStoredList('erp_categories', DEFAULT_CATEGORIES);
  const [units, setUnits] = useStoredList('erp_units', DEFAULT_UNITS);
  const [uqcCodes, setUqcCodes] = useStoredList('erp_uqc', DEFAULT_UQC);

  const mounted = useMounted();

  const refreshGroups = useCallback(async () => {
    try {
      const loaded = listOf<GroupRecord>(await loadItemGroups());
      if (loaded && mounted.current) {
        setGroups(loaded);
        setGroupNames(loaded.map((group) => group.group_name));
      }
    } catch (error) {
      console.warn('item groups could not be loaded', error);
    }
  }, []);

  useEffect(() => {
    void refreshGroups();
  }, [refreshGroups]);

  const shown = useMemo(() => visibleItems(items, search), [items, search]);

  const setField = (field: string, value: unknown) => setForm((previous) => applyItemChange(previous, field, value));

  const save = async () => {
    setSaving(true);
    const send = () => saveItem(itemSaveBody(form, activeCompanyId()), altering ? form.item_id : null);
    if ((await runMasterSave(send, { announce: false })) === 'saved') {
      await refreshItems();
      if (mounted.current) showList();
    }
    if (mounted.current) setSaving(false);
  };

  const remove = async (item: ItemRow) => {
    const question = `Delete Item '${item.item_name ?? ''}'?`;
    if (await runMasterDelete(question, () => deleteItem(item.item_id as number | string), { announce: false })) await refreshItems();
  };

  const findHsn = async () => {
    const name = String(form.item_name ?? '');
    if (name.trim() === '') {
      browser.alert(HSN_NEEDS_NAME);
      return;
    }
    const apiKey = typeof settings.aiApiKey === 'string' ? settings.aiApiKey : '';
    setFindingHsn(true);
    try {
      const answer = await findHsnAndRate(name, apiKey);
      if (!answer.success) {
        browser.alert(`❌ ${answer.message}`);
        return;
      }
      const data = (answer.data && typeof answer.data === 'object' ? answer.data : {}) as Record<string, unknown>;
      if (mounted.current) setForm((previous) => applyHsnAnswer(previous, data));
    } catch {
      browser.alert('❌ Server connection failed!');
    } finally {
      if (mounted.current) setFindingHsn(false);
    }
  };

  const exportAll = () => {
    if (items.length === 0) {
      browser.alert('No items to export!');
      return;
    }
    exportItemDirectory(items);
  };

  const printAll = () => {
    if (items.length === 0) {
      browser.alert('No items to print!');
      return;
    }
    printItemDirectory(items);
  };

  const managedList = (which: ItemList | null): [readonly string[], (next: string[]) => void] => {
    switch (which) {
      case 'groups':
        return [groupNames, setGroupNames];
      case 'categories':
        return [categories, setCategories];
      case 'units':
        return [units, setUnits];
      default:
        return [uqcCodes, setUqcCodes];
    }
  };

  const addToManagedList = async (text: string): Promise<boolean> => {
    if (manager === 'groups') {
      try {
        const answer = await createItemGroup(text, newGroupParent);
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

  const closeManager = useCallback(() => setManager(null), []);
  const [managedEntries, setManagedEntries] = managedList(manager);

  return (
    <main className="screen" aria-label="ItemMaster">
      <ScreenHeader title="📦 Stock Item Master" onBack={() => setScreen('Back')}>
        <MasterHeaderButtons
          view={view}
          createLabel="+ Create Item"
          onCreate={() => openForm(null)}
          onList={showList}
          onExport={exportAll}
          onPrint={printAll}
        />
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <ItemListView
            items={shown}
            total={items.length}
            loading={loading}
            search={search}
            showSize={settings.enableSizeAndCategory === true}
            onSearch={setSearch}
            onOpen={openForm}
            onDelete={(item) => void remove(item)}
            keyboardActive={manager === null}
          />
        ) : (
          <ItemFormView
            key={formKey}
            form={form}
            altering={altering}
            groups={groups}
            categories={categories}
            units={units}
            uqcCodes={uqcCodes}
            showBatches={settings.enableBatchAndExpiry === true}
            saving={saving}
            findingHsn={findingHsn}
            setField={setField}
            onFindHsn={() => void findHsn()}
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
          onAdd={addToManagedList}
          onChange={setManagedEntries}
          onClose={closeManager}
        >
          {manager === 'groups' && (
            <label className="field">
              <span className="field-label">Parent Group</span>
              <select className="input" value={newGroupParent} onChange={(event) => setNewGroupParent(event.target.value)}>
                <option value="">-- No Parent (Primary) --</option>
                {groupNames.map((name) => (
                  <option key={name} value={name}>
                    {name}
                  </option>
                ))}
              </select>
            </label>
          )}
        </ListManager>
      )}
    </main>
  );
}
