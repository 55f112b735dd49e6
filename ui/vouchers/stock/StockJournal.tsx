import { useEffect, useMemo, useRef, useState } from 'react';
import { SAVE_KEY_SHORTCUT, SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { activeCompanyId, loadHubs, loadItems, loadSavedVoucher, recordsOf, saveStockJournal } from './stockCalls';
import { goodsTotals, rupeesOf, unitsOf } from './stockFigures';
import {
  blankJournalRow,
  itemChoiceLabel,
  journalGridsFromSaved,
  journalRowsToSend,
  setJournalRow,
  withoutRow,
  type JournalField,
  type JournalRow,
  type SavedStockLine,
  type StockItem,
} from './stockRows';
import { SavedVoucherButtons } from './SavedVoucherButtons';
import { referenceOf, useStockHeader } from './useStockHeader';
import './stockVouchers.css';

const VCH_TYPE = 'Stock Journal';

interface HubChoice {
  hub_id: number | string;
  hub_name: string;
}

type Side = 'source' | 'destination';

const SIDES: Record<Side, { icon: string; title: string; tag: string; total: string }> = {
  source: { icon: '➖', title: 'Source (Consumption)', tag: 'Stock Outward', total: 'Total Source' },
  destination: { icon: '➕', title: 'Destination (Production)', tag: 'Stock Inward', total: 'Total Dest' },
};

/** The active hub's number, or null in the All Branches view or without one. */
function hubNumber(hub: { hub_id: unknown } | null | undefined): string {
  if (!hub || hub.hub_id === 'ALL' || hub.hub_id === null || hub.hub_id === undefined) return '';
  return String(hub.hub_id);
}

function JournalGrid({
  side,
  rows,
  items,
  hubs,
  hub,
  onHub,
  onRows,
}: {
  side: Side;
  rows: JournalRow[];
  items: StockItem[];
  hubs: HubChoice[];
  hub: string;
  onHub(hub: string): void;
  onRows(rows: JournalRow[]): void;
}) {
  const text = SIDES[side];
  const totals = goodsTotals(rows);
  const edit = (id: number, field: JournalField, value: string) =>
    onRows(rows.map((row) => (row.id === id ? setJournalRow(row, field, value, items) : row)));
  return (
    <section className={`stock-card stock-grid stock-${side}`} aria-label={text.title}>
      <div className="stock-grid-head">
        <h2>
          {text.icon} {text.title}
        </h2>
        <span className="stock-tag">{text.tag}</span>
        <label className="stock-hub">
          <span className="field-label">Godown / Hub</span>
          <select className="input" aria-label={`${text.title} hub`} value={hub} onChange={(e) => onHub(e.target.value)}>
            {hubs.map((h) => (
              <option key={String(h.hub_id)} value={String(h.hub_id)}>
                {h.hub_name}
              </option>
            ))}
          </select>
        </label>
      </div>
      <table className="stock-table">
        <thead>
          <tr>
            <th>#</th>
            <th>Item Name</th>
            <th>Qty</th>
            <th>Rate</th>
            <th>Amount</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.map((row, index) => (
            <tr key={row.id}>
              <td>{index + 1}</td>
              <td>
                <select className="input" aria-label={`${text.title} item ${index + 1}`} value={row.itemId} onChange={(e) => edit(row.id, 'itemId', e.target.value)}>
                  <option value="">-- Select --</option>
                  {items.map((item) => (
                    <option key={String(item.item_id)} value={String(item.item_id)}>
                      {itemChoiceLabel(item)}
                    </option>
                  ))}
                </select>
              </td>
              <td>
                <NumberInput className="input" aria-label={`${text.title} qty ${index + 1}`} placeholder="0" value={row.qty} onValue={(v) => edit(row.id, 'qty', v)} />
              </td>
              <td>
                <NumberInput className="input" aria-label={`${text.title} rate ${index + 1}`} placeholder="0.00" value={row.rate} onValue={(v) => edit(row.id, 'rate', v)} />
              </td>
              <td className="stock-amount">{formatIndianAmount(row.amount)}</td>
              <td>
                <button type="button" className="btn btn-tiny" title="Remove Row" onClick={() => onRows(withoutRow(rows, row.id))}>
                  ✖
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="stock-grid-foot">
        <button type="button" className="btn btn-secondary btn-small" onClick={() => onRows([...rows, blankJournalRow(Date.now())])}>
          + Add Row
        </button>
        <span className="stock-total" data-testid={`${side}-total`}>
          {text.total}: Qty: {unitsOf(totals.qtyMilli)} ₹ {formatIndianAmount(rupeesOf(totals.amountPaise))}
        </span>
      </div>
    </section>
  );
}

/** The stock journal: consumed items out of one hub, produced (or transferred) items into another. */
export function StockJournal(props: ScreenModuleProps) {
  const { setScreen, activeHub } = props;
  const reference = referenceOf(props.editVchNo);
  const altering = reference !== '';
  const header = useStockHeader(VCH_TYPE, altering);
  const [items, setItems] = useState<StockItem[]>([]);
  const [hubs, setHubs] = useState<HubChoice[]>([]);
  const homeHub = hubNumber(activeHub);
  const [sourceHub, setSourceHub] = useState(homeHub);
  const [destinationHub, setDestinationHub] = useState(homeHub);
  const [source, setSource] = useState<JournalRow[]>([blankJournalRow(1)]);
  const [destination, setDestination] = useState<JournalRow[]>([blankJournalRow(1)]);
  const [narration, setNarration] = useState('');
  const [busy, setBusy] = useState(false);
  const [opening, setOpening] = useState(altering);
  const root = useRef<HTMLElement | null>(null);
  const saveRef = useRef<() => void>(() => undefined);
  const entry = useEntryScreen({ rootRef: root, startKey: reference, onSave: () => saveRef.current() });

  useEffect(() => {
    const companyId = activeCompanyId();
    loadItems(companyId).then((a) => setItems(recordsOf<StockItem>(a)), () => setItems([]));
    loadHubs(companyId).then(
      (a) => {
        const list = recordsOf<HubChoice>(a);
        setHubs(list);
        // Without a hub of the top bar, both sides start at the main store.
        const main = list.length > 0 ? String(list[0].hub_id) : '';
        setSourceHub((h) => h || main);
        setDestinationHub((h) => h || main);
      },
      () => setHubs([]),
    );
  }, []);

  useEffect(() => {
    if (!altering) return;
    setOpening(true);
    loadSavedVoucher(reference, VCH_TYPE, activeCompanyId())
      .then((answer) => {
        if (answer.success !== true || !answer.data || typeof answer.data !== 'object') {
          window.alert(`❌ Error: ${String(answer.message ?? 'Voucher not found.')}`);
          return;
        }
        const saved = answer.data as Record<string, unknown>;
        const lines = (Array.isArray(saved.items) ? saved.items : []) as SavedStockLine[];
        const grids = journalGridsFromSaved(lines);
        setSource(grids.source);
        setDestination(grids.destination);
        const hubOf = (side: string) => lines.find((l) => l.side === side)?.hub_id;
        if (hubOf('source') !== undefined) setSourceHub(String(hubOf('source')));
        if (hubOf('destination') !== undefined) setDestinationHub(String(hubOf('destination')));
        header.setVchNo(String(saved.vch_no ?? ''));
        header.setIsAuto(false);
        header.setDateState(String(saved.vch_date ?? '').slice(0, 10));
        setNarration(String(saved.narration ?? ''));
      })
      .catch(() => window.alert('Server Error!'))
      .finally(() => setOpening(false));
    // Loaded once per reference.
  }, [altering, reference]);

  const sourceTotals = useMemo(() => goodsTotals(source), [source]);
  const destinationTotals = useMemo(() => goodsTotals(destination), [destination]);

  const save = async () => {
    if (busy) return;
    if (sourceTotals.qtyMilli === 0n && destinationTotals.qtyMilli === 0n) {
      window.alert('⚠️ Please add at least one item to adjust stock!');
      return;
    }
    setBusy(true);
    try {
      const answer = await saveStockJournal({
        company_id: activeCompanyId(),
        vch_type: VCH_TYPE,
        vch_no: header.isAuto && !altering ? '' : header.vchNo,
        voucher_date: header.date,
        hub_id: sourceHub || homeHub || null,
        source_hub_id: sourceHub || null,
        destination_hub_id: destinationHub || null,
        narration,
        source: journalRowsToSend(source),
        destination: journalRowsToSend(destination),
        edit_vch_no: altering ? reference : null,
      });
      if (answer.success !== true) {
        window.alert(`❌ Error: ${String(answer.message ?? '')}`);
        return;
      }
      entry.markClean();
      window.alert(
        `✅ Stock Journal Saved!\nVch No: ${String(answer.vch_no ?? header.vchNo)}\nTotal Source: ₹${rupeesOf(sourceTotals.amountPaise)}\nTotal Dest: ₹${rupeesOf(destinationTotals.amountPaise)}`,
      );
      setScreen('Registers');
    } catch {
      window.alert('Server Error!');
    } finally {
      setBusy(false);
    }
  };
  saveRef.current = () => void save();

  return (
    <main ref={root} className="screen stock-voucher" aria-label={props.screenName}>
      <ScreenHeader title="📦 Stock Journal" onBack={() => setScreen('Back')} />
      {opening && (
        <div className="stock-opening" role="status">
          Opening Voucher...
        </div>
      )}
      <form className="screen-body stock-body" aria-label="Stock Journal" onSubmit={(e) => { e.preventDefault(); saveRef.current(); }}>
        <section className="stock-card stock-head">
          <label>
            <span className="field-label">Vch No:</span>
            <input id="sj-no" className="input" value={header.vchNo} readOnly={header.isAuto} placeholder={header.isAuto ? 'Auto' : 'Enter No.'} onChange={(e) => header.setVchNo(e.target.value)} />
          </label>
          <label>
            <span className="field-label">Date:</span>
            <input id="sj-date" ref={header.dateRef} className="input" type="date" required min={header.period.from} max={header.period.to} value={header.date} onChange={(e) => header.setDate(e.target.value)} />
          </label>
        </section>
        <div className="stock-grids">
          <JournalGrid side="source" rows={source} items={items} hubs={hubs} hub={sourceHub} onHub={setSourceHub} onRows={setSource} />
          <JournalGrid side="destination" rows={destination} items={items} hubs={hubs} hub={destinationHub} onHub={setDestinationHub} onRows={setDestination} />
        </div>
        <section className="stock-card stock-foot">
          <label className="stock-narration">
            <span className="field-label">Narration / Remarks</span>
            <input className="input" placeholder="E.g. Stock adjusted due to physical verification..." value={narration} onChange={(e) => setNarration(e.target.value)} />
          </label>
          <div className="stock-actions">
            {altering && <SavedVoucherButtons reference={reference} vchNo={header.vchNo} vchType={VCH_TYPE} busy={busy} onDone={() => setScreen('Back')} />}
            <button type="submit" className="btn btn-primary" disabled={busy} aria-keyshortcuts={SAVE_KEY_SHORTCUT}>
              {busy ? '⏳ Processing...' : '💾 Save Journal'} <SaveKeyHint />
            </button>
          </div>
        </section>
      </form>
    </main>
  );
}
