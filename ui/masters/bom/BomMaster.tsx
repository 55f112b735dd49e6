import { useEffect, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FormField } from '../../frame/widgets/FormField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { runMasterSave } from '../kit/masterFlow';
import { MasterForm, MasterSection } from '../kit/MasterForm';
import { useMasterRecords, useMounted } from '../kit/useMasterRecords';
import '../masters.css';
import { loadItems, loadRecipe, saveRecipe } from './bomCalls';
import { blankLine, linesFromAnswer, linesToSave, withLineChange, withoutLine, type RecipeLine } from './bomRecipe';

interface ItemRow {
  item_id?: number | string;
  item_name?: string;
  [field: string]: unknown;
}

/** The recipe of a finished good: the raw materials, and their quantities, one unit of it needs. */
export function BomMaster({ setScreen }: ScreenModuleProps) {
  const { records: items } = useMasterRecords<ItemRow>(loadItems, 'items');
  const [finished, setFinished] = useState('');
  const [lines, setLines] = useState<RecipeLine[]>([blankLine(1)]);
  const [saving, setSaving] = useState(false);
  const mounted = useMounted();
  const chosenFor = useRef('');

  useEffect(() => {
    chosenFor.current = finished;
    if (finished === '') return;
    loadRecipe(finished)
      .then((answer) => {
        if (mounted.current && chosenFor.current === finished) setLines(linesFromAnswer(answer.success, answer.data));
      })
      .catch((error: unknown) => {
        console.warn('the recipe could not be loaded', error);
        if (mounted.current && chosenFor.current === finished) setLines([blankLine(1)]);
      });
  }, [finished, mounted]);

  const change = (index: number, changed: Partial<RecipeLine>, value: string) =>
    setLines((current) => withLineChange(current, index, changed, value));

  const save = async () => {
    if (finished === '') return browser.alert('Please select a Finished Good first!');
    const kept = linesToSave(lines);
    if (kept.length === 0) return browser.alert('Please add at least one raw material with quantity!');
    setSaving(true);
    const outcome = await runMasterSave(() => saveRecipe(finished, kept), { announce: true, successText: (message) => `✅ ${message}` });
    if (mounted.current) setSaving(false);
    if (outcome === 'saved') setScreen('Back');
  };

  return (
    <main className="screen" aria-label="BomMaster">
      <ScreenHeader title="Bill of Materials (BOM)" onBack={() => setScreen('Back')} />
      <div className="screen-body master-body">
        <MasterForm label="Recipe form" saveLabel="Save Recipe" savingLabel="Saving..." saving={saving} onSave={() => void save()}>
          <MasterSection title="Finished Good">
            <FormField label={<>Select Finished Good (Item to Produce) <span className="required">*</span></>} wide>
              <select
                className="input"
                aria-label="Select Finished Good (Item to Produce)"
                value={finished}
                onChange={(event) => setFinished(event.target.value)}
              >
                <option value="" disabled>
                  -- Select Item --
                </option>
                {items.map((item) => (
                  <option key={String(item.item_id)} value={String(item.item_id)}>
                    {String(item.item_name ?? '')}
                  </option>
                ))}
              </select>
            </FormField>
            <p className="muted small">Define the raw materials required to manufacture 1 Unit of this item.</p>
          </MasterSection>
          {finished !== '' && (
            <MasterSection title="Raw Materials Required (Recipe)">
              <table className="data-table">
                <thead>
                  <tr>
                    <th className="center">S.N.</th>
                    <th>Raw Material (Component)</th>
                    <th className="num">Quantity Required</th>
                    <th className="center">Del</th>
                  </tr>
                </thead>
                <tbody>
                  {lines.map((line, index) => (
                    <tr key={line.id} aria-label={`Recipe line ${index + 1}`}>
                      <td className="center muted">{index + 1}</td>
                      <td>
                        <select
                          className="input"
                          aria-label={`Raw Material ${index + 1}`}
                          value={line.raw_item_id}
                          onChange={(event) => {
                            const chosen = items.find((item) => String(item.item_id) === event.target.value);
                            change(index, { raw_item_id: event.target.value, name: String(chosen?.item_name ?? '') }, event.target.value);
                          }}
                        >
                          <option value="">-- Select Raw Material --</option>
                          {items
                            .filter((item) => String(item.item_id) !== finished)
                            .map((item) => (
                              <option key={String(item.item_id)} value={String(item.item_id)}>
                                {String(item.item_name ?? '')}
                              </option>
                            ))}
                        </select>
                      </td>
                      <td>
                        <input
                          className="input num-input"
                          type="number"
                          step="any"
                          aria-label={`Quantity ${index + 1}`}
                          placeholder="0.00"
                          value={line.qty}
                          onChange={(event) => change(index, { qty: event.target.value }, event.target.value)}
                        />
                      </td>
                      <td className="center">
                        <button
                          className="btn btn-row btn-row-danger"
                          type="button"
                          aria-label={`Remove line ${index + 1}`}
                          onClick={() => setLines((current) => withoutLine(current, index))}
                        >
                          ✖
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </MasterSection>
          )}
        </MasterForm>
      </div>
    </main>
  );
}
