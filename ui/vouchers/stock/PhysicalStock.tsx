import { useEffect, useRef, useState } from 'react';
import { SAVE_KEY_SHORTCUT, SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { activeCompanyId, loadItems, loadSavedVoucher, recordsOf, savePhysicalStock } from './stockCalls';
import {
  blankVerificationRow,
  chooseVerifiedItem,
  countVerifiedItem,
  itemChoiceLabel,
  rowsToAdjust,
  verificationDifference,
  verificationRowsFromSaved,
  withoutRow,
  type SavedStockLine,
  type StockItem,
  type VerificationRow,
} from './stockRows';
import { SavedVoucherButtons } from './SavedVoucherButtons';
import { referenceOf, useStockHeader } from './useStockHeader';
import './stockVouchers.css';

const VCH_TYPE = 'Physical Stock';

/** A stock count: the counted quantity of each item against the books; the server books the differences at cost. */
export function PhysicalStock(props: ScreenModuleProps) {
  const { setScreen, activeHub } = props;
  const reference = referenceOf(props.editVchNo);
  const altering = reference !== '';
  const header = useStockHeader(VCH_TYPE, altering);
  const [items, setItems] = useState<StockItem[]>([]);
  const [rows, setRows] = useState<VerificationRow[]>([blankVerificationRow(1)]);
  const [narration, setNarration] = useState('Physical Stock Verification & Adjustment');
  const [busy, setBusy] = useState(false);
  const root = useRef<HTMLElement | null>(null);
  const saveRef = useRef<() => void>(() => undefined);
  const entry = useEntryScreen({ rootRef: root, startKey: reference, onSave: () => saveRef.current() });

  useEffect(() => {
    loadItems(activeCompanyId()).then((a) => setItems(recordsOf<StockItem>(a)), () => setItems([]));
  }, []);

  useEffect(() => {
    if (!altering) return;
    loadSavedVoucher(reference, VCH_TYPE, activeCompanyId())
      .then((answer) => {
        if (answer.success !== true || !answer.data || typeof answer.data !== 'object') {
          window.alert(`❌ Error: ${String(answer.message ?? 'Voucher not found.')}`);
          return;
        }
        const saved = answer.data as Record<string, unknown>;
        const loaded = verificationRowsFromSaved((Array.isArray(saved.items) ? saved.items : []) as SavedStockLine[]);
        setRows([...loaded, blankVerificationRow(Date.now())]);
        setNarration(String(saved.narration ?? ''));
        header.setVchNo(String(saved.vch_no ?? ''));
        header.setIsAuto(false);
        header.setDateState(String(saved.vch_date ?? '').slice(0, 10));
      })
      .catch(() => window.alert('Server Error!'));
  }, [altering, reference]); // the header's setters never change

  const choose = (index: number, itemId: string) =>
    setRows((current) => {
      const next = current.map((row, i) => (i === index ? chooseVerifiedItem(row, items.find((item) => String(item.item_id) === itemId)) : row));
      return index === current.length - 1 && itemId !== '' ? [...next, blankVerificationRow(Date.now())] : next;
    });
  const count = (index: number, typed: string) => setRows((current) => current.map((row, i) => (i === index ? countVerifiedItem(row, typed) : row)));

  const save = async () => {
    if (busy) return;
    const adjusted = rowsToAdjust(rows);
    if (adjusted.length === 0) {
      window.alert('✅ No adjustments needed. Physical Stock matches System Stock perfectly!');
      return;
    }
    setBusy(true);
    try {
      const answer = await savePhysicalStock({
        vch_date: header.date,
        hub_id: activeHub?.hub_id ?? 1,
        items: adjusted,
        narration,
        ...(header.isAuto && !altering ? {} : { vch_no: header.vchNo }),
        ...(altering ? { edit_vch_no: reference } : {}),
      });
      if (answer.success !== true) {
        window.alert(`❌ Error: ${String(answer.message ?? '')}`);
        return;
      }
      entry.markClean();
      window.alert(String(answer.message ?? ''));
      setScreen('StockSummary');
    } catch {
      window.alert('Server Error!');
    } finally {
      setBusy(false);
    }
  };
  saveRef.current = () => void save();

  return (
    <main ref={root} className="screen stock-voucher" aria-label={props.screenName}>
      <ScreenHeader title="⚖️ Physical Stock" onBack={() => setScreen('Back')}>
        <span className="stock-tag">Inventory Adjustment</span>
      </ScreenHeader>
      <form className="screen-body stock-body" aria-label="Physical Stock" onSubmit={(e) => { e.preventDefault(); saveRef.current(); }}>
        <section className="stock-card stock-head">
          <label>
            <span className="field-label">Voucher No.</span>
            <input id="phy-no" className="input" value={header.vchNo} readOnly={header.isAuto} placeholder={header.isAuto ? 'Auto' : 'Enter No.'} onChange={(e) => header.setVchNo(e.target.value)} />
          </label>
          <label>
            <span className="field-label">Date of Verification</span>
            <input id="phy-date" ref={header.dateRef} className="input" type="date" required min={header.period.from} max={header.period.to} value={header.date} onChange={(e) => header.setDate(e.target.value)} />
          </label>
          <div>
            <span className="field-label">Godown / Hub</span>
            <div className="stock-hub-box">{activeHub?.hub_name || 'Main Branch'}</div>
          </div>
        </section>
        <section className="stock-card">
          <table className="stock-table">
            <thead>
              <tr>
                <th>#</th>
                <th>Name of Item</th>
                <th>System Qty</th>
                <th>Actual (Physical)</th>
                <th>Difference</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {rows.map((row, index) => {
                const difference = verificationDifference(row);
                return (
                  <tr key={row.id}>
                    <td>{index + 1}</td>
                    <td>
                      <select className="input" aria-label={`Item ${index + 1}`} value={row.item_id} onChange={(e) => choose(index, e.target.value)}>
                        <option value="">-- Select Item to verify --</option>
                        {items.map((item) => (
                          <option key={String(item.item_id)} value={String(item.item_id)}>
                            {itemChoiceLabel(item)}
                          </option>
                        ))}
                      </select>
                    </td>
                    <td>{row.item_id === '' ? '-' : `${row.system_qty} ${row.unit}`}</td>
                    <td>
                      <NumberInput className="input" aria-label={`Physical ${index + 1}`} placeholder="0" disabled={row.item_id === ''} value={row.physical_qty} onValue={(v) => count(index, v)} />
                    </td>
                    <td className={`stock-diff stock-diff-${difference.tone}`} data-testid={`diff-${index + 1}`}>
                      {difference.text}
                    </td>
                    <td>
                      <button type="button" className="btn btn-tiny" title="Remove Row" onClick={() => setRows((current) => withoutRow(current, row.id))}>
                        ✖
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </section>
        <section className="stock-card stock-foot">
          <label className="stock-narration">
            <span className="field-label">Narration / Reason for Adjustment</span>
            <input className="input" value={narration} onChange={(e) => setNarration(e.target.value)} />
          </label>
          <div className="stock-actions">
            {altering && <SavedVoucherButtons reference={reference} vchNo={header.vchNo} vchType={VCH_TYPE} busy={busy} onDone={() => setScreen('Back')} />}
            <button type="button" className="btn btn-secondary" onClick={() => setScreen('Back')}>
              Cancel
            </button>
            <button type="submit" className="btn btn-primary" disabled={busy} aria-keyshortcuts={SAVE_KEY_SHORTCUT}>
              {busy ? '⏳ Saving...' : '💾 Save Adjustment'} <SaveKeyHint />
            </button>
          </div>
        </section>
      </form>
    </main>
  );
}
