import { useEffect, useRef, useState } from 'react';
import { CreationOverlay, type CreationKind } from '../../frame/entry/CreationOverlay';
import { SAVE_KEY_SHORTCUT, SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { toIsoDate } from '../../frame/dates';
import { defaultVoucherDate } from '../../frame/entry/voucherDate';
import { activeCompanyId, loadItems, loadLedgers, loadSavedVoucher, recordsOf, saveChallan } from './stockCalls';
import { goodsTotals, rupeesOf } from './stockFigures';
import {
  blankChallanLine,
  challanLinesFromSaved,
  challanLinesToSend,
  removeChallanLine,
  setChallanLine,
  type ChallanField,
  type ChallanLine,
  type SavedStockLine,
  type StockItem,
} from './stockRows';
import { PickField } from './PickField';
import { SavedVoucherButtons } from './SavedVoucherButtons';
import { referenceOf, useStockHeader } from './useStockHeader';
import './stockVouchers.css';

interface PartyLedger {
  ledger_id: number | string;
  ledger_name: string;
  group_name?: string;
  opening_balance?: unknown;
  balance_type?: unknown;
}

let lastKey = 1;
/** A fresh row key. */
function newKey(): number {
  lastKey = Math.max(lastKey + 1, Date.now());
  return lastKey;
}

/** Delivery notes (goods out) and receipt notes (goods in): challans of a party, without taxes. */
export function ChallanEntry(props: ScreenModuleProps) {
  const { setScreen, activeHub } = props;
  const documentType = props.type === 'Receipt Note' ? 'Receipt Note' : 'Delivery Note';
  const receipt = documentType === 'Receipt Note';
  const reference = referenceOf(props.editVchNo);
  const altering = reference !== '';
  const header = useStockHeader(documentType, altering);
  const [party, setParty] = useState('');
  const [supplierNo, setSupplierNo] = useState('');
  const [supplierDate, setSupplierDate] = useState(header.date);
  const [lines, setLines] = useState<ChallanLine[]>([blankChallanLine(1)]);
  const [narration, setNarration] = useState('');
  const [ledgers, setLedgers] = useState<PartyLedger[]>([]);
  const [items, setItems] = useState<StockItem[]>([]);
  const [busy, setBusy] = useState(false);
  const [creating, setCreating] = useState<CreationKind | null>(null);
  const root = useRef<HTMLElement | null>(null);
  const saveRef = useRef<() => void>(() => undefined);
  const entry = useEntryScreen({ rootRef: root, startKey: `${documentType}|${reference}`, onSave: () => saveRef.current(), paused: creating !== null });

  const loadLists = () => {
    const companyId = activeCompanyId();
    loadLedgers(companyId).then((a) => setLedgers(recordsOf<PartyLedger>(a)), () => setLedgers([]));
    loadItems(companyId).then((a) => setItems(recordsOf<StockItem>(a)), () => setItems([]));
  };
  useEffect(loadLists, []);

  useEffect(() => {
    if (!altering) return;
    loadSavedVoucher(reference, documentType, activeCompanyId())
      .then((answer) => {
        if (answer.success !== true || !answer.data || typeof answer.data !== 'object') {
          window.alert(`❌ Error: ${String(answer.message ?? 'Voucher not found.')}`);
          return;
        }
        const saved = answer.data as Record<string, unknown>;
        setLines(challanLinesFromSaved((Array.isArray(saved.items) ? saved.items : []) as SavedStockLine[], newKey));
        setParty(String(saved.party_name ?? ''));
        setNarration(String(saved.narration ?? ''));
        setSupplierNo(String(saved.supplier_challan_no ?? ''));
        if (saved.supplier_challan_date) setSupplierDate(String(saved.supplier_challan_date));
        header.setVchNo(String(saved.vch_no ?? ''));
        header.setIsAuto(false);
        header.setDateState(String(saved.vch_date ?? '').slice(0, 10));
      })
      .catch(() => window.alert('Server Error!'));
  }, [altering, reference, documentType]); // the header's setters never change

  const total = goodsTotals(lines).amountPaise;
  const edit = (index: number, field: ChallanField, value: string) => setLines((current) => setChallanLine(current, index, field, value, items, newKey));

  const save = async () => {
    if (busy) return;
    if (party.trim() === '') {
      window.alert('Party Name is mandatory!');
      return;
    }
    const toSend = challanLinesToSend(lines);
    if (toSend.length === 0) {
      window.alert('Add at least one item!');
      return;
    }
    setBusy(true);
    try {
      const hub = activeHub && activeHub.hub_id !== 'ALL' ? activeHub.hub_id : null;
      const answer = await saveChallan({
        company_id: activeCompanyId(),
        vch_type: documentType,
        vch_no: header.isAuto && !altering ? '' : header.vchNo,
        voucher_date: header.date,
        party_name: party,
        hub_id: hub,
        items: toSend,
        narration,
        supplier_challan_no: receipt ? supplierNo : '',
        supplier_challan_date: receipt ? supplierDate : '',
        edit_vch_no: altering ? reference : null,
      });
      if (answer.success !== true) {
        window.alert(`❌ Error: ${String(answer.message ?? '')}`);
        return;
      }
      entry.markClean();
      window.alert(`✅ ${documentType} Saved Successfully!\n\nParty: ${party}\nTotal Value: ₹${rupeesOf(total)}`);
      if (altering) {
        setScreen('Back');
        return;
      }
      // Ready for the next challan of the same date.
      setParty('');
      setSupplierNo('');
      setSupplierDate(defaultVoucherDate(toIsoDate(new Date()), header.period));
      setLines([blankChallanLine(newKey())]);
      setNarration('');
      await header.propose(header.date);
    } catch {
      window.alert('Server Error!');
    } finally {
      setBusy(false);
    }
  };
  saveRef.current = () => void save();

  return (
    <main ref={root} className={`screen stock-voucher challan ${receipt ? 'challan-receipt' : 'challan-delivery'}`} aria-label={props.screenName}>
      <ScreenHeader title={`${receipt ? '📥' : '🚚'} ${documentType} (Challan)`} onBack={() => setScreen('Back')}>
        <span className="stock-tag">Inventory Voucher</span>
      </ScreenHeader>
      <form className="screen-body stock-body" aria-label={documentType} onSubmit={(e) => { e.preventDefault(); saveRef.current(); }}>
        <section className="stock-card stock-head">
          <label>
            <span className="field-label">Challan No.</span>
            <input id="challan-no" className="input" value={header.vchNo} readOnly={header.isAuto} placeholder={header.isAuto ? 'Auto' : 'Enter No.'} onChange={(e) => header.setVchNo(e.target.value)} />
          </label>
          <label>
            <span className="field-label">Date</span>
            <input id="challan-date" ref={header.dateRef} className="input" type="date" required min={header.period.from} max={header.period.to} value={header.date} onChange={(e) => header.setDate(e.target.value)} />
          </label>
          <div className="stock-party">
            <span className="field-label">
              Party A/c Name (Ledger){' '}
              <button type="button" className="btn btn-tiny" onClick={() => setCreating('ledger')}>
                ➕ Create (Alt+C)
              </button>
            </span>
            <PickField
              label="Party A/c Name (Ledger)"
              testId="challan-party"
              value={party}
              placeholder="-- Search Party (Type anywhere) --"
              entries={ledgers}
              matches={(l, s) => l.ledger_name.toLowerCase().includes(s)}
              nameOf={(l) => l.ledger_name}
              header="Party"
              empty="No party found"
              render={(l) => (
                <>
                  <span>{l.ledger_name}</span>{' '}
                  <small>
                    {l.group_name} | ₹ {formatIndianAmount(l.opening_balance)} {String(l.balance_type ?? '')}
                  </small>
                </>
              )}
              onChoose={setParty}
            />
          </div>
          {receipt && (
            <>
              <label>
                <span className="field-label">Supplier Challan No.</span>
                <input className="input" placeholder="Enter Vendor's Challan No." value={supplierNo} onChange={(e) => setSupplierNo(e.target.value)} />
              </label>
              <label>
                <span className="field-label">Supplier Challan Date</span>
                <input className="input" type="date" value={supplierDate} onChange={(e) => setSupplierDate(e.target.value)} />
              </label>
            </>
          )}
        </section>
        <section className="stock-card">
          <table className="stock-table">
            <thead>
              <tr>
                <th>#</th>
                <th>Name of Item</th>
                <th>Qty</th>
                <th>Rate</th>
                <th>Value (₹)</th>
                <th>✖</th>
              </tr>
            </thead>
            <tbody>
              {lines.map((line, index) => (
                <tr key={line.id}>
                  <td>{index + 1}</td>
                  <td className="stock-item-cell">
                    <PickField
                      label={`Item ${index + 1}`}
                      value={line.name}
                      placeholder="-- Search Item --"
                      entries={items}
                      matches={(i, s) => i.item_name.toLowerCase().includes(s)}
                      nameOf={(i) => i.item_name}
                      header="Item"
                      empty="No item found"
                      render={(i) => (
                        <>
                          <span>{i.item_name}</span> <small>📦 {Number(i.current_stock ?? 0) || 0} {String(i.unit || 'Nos')}</small>
                        </>
                      )}
                      onChoose={(name) => edit(index, 'name', name)}
                    />
                    <button type="button" className="btn btn-tiny" title="Create New Item" onClick={() => setCreating('item')}>
                      +
                    </button>
                  </td>
                  <td>
                    <NumberInput className="input" aria-label={`Qty ${index + 1}`} placeholder="0" value={line.qty} onValue={(v) => edit(index, 'qty', v)} />
                  </td>
                  <td>
                    <NumberInput className="input" aria-label={`Rate ${index + 1}`} placeholder="0.00" value={line.rate} onValue={(v) => edit(index, 'rate', v)} />
                  </td>
                  <td className="stock-amount">{formatIndianAmount(line.amount)}</td>
                  <td>
                    <button type="button" className="btn btn-tiny" title="Delete Row" onClick={() => setLines((current) => removeChallanLine(current, index, newKey))}>
                      ✖
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
        <section className="stock-card stock-foot">
          <label className="stock-narration">
            <span className="field-label">Narration / Remarks</span>
            <input className="input" placeholder="E.g. Dispatched via Truck..." value={narration} onChange={(e) => setNarration(e.target.value)} />
          </label>
          <div className="stock-total" data-testid="challan-total">
            Total Value: ₹{formatIndianAmount(rupeesOf(total))}
          </div>
          <div className="stock-actions">
            {altering && <SavedVoucherButtons reference={reference} vchNo={header.vchNo} vchType={documentType} busy={busy} onDone={() => setScreen('Back')} />}
            <button type="submit" className="btn btn-primary" disabled={busy} aria-keyshortcuts={SAVE_KEY_SHORTCUT}>
              {busy ? '⏳ Saving...' : '💾 Save Challan'} <SaveKeyHint />
            </button>
          </div>
        </section>
      </form>
      {creating && props.settings && (
        <CreationOverlay
          kind={creating}
          settings={props.settings}
          onDone={() => {
            setCreating(null);
            loadLists();
          }}
        />
      )}
    </main>
  );
}
