// The entry screen of orders and estimates: one plain form (party, voucher
// type, number, date, item lines, narration, totals) that the order entry and
// the estimate entry configure. Lines take the item's standard selling rate;
// the total is rounded to a whole rupee; numbers come from the server's
// numbering of the voucher type.

import { useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { readWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import { formatDate, toIsoDate } from '../../frame/dates';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import { SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { isVoucherNumberReadOnly, serverNumberForDate, type NumberedVoucherType } from '../../frame/numbering';
import { Modal } from '../../frame/widgets/Modal';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { defaultVoucherDate } from '../../frame/entry/voucherDate';
import { homeStateOf, isLocalSupply, type HomeState } from '../../frame/gstState';
import { indianGrouping, rupees } from '../invoice/format';
import { SuggestionList } from '../invoice/SuggestionList';
import * as calls from './tradeCalls';
import { linesFromDocumentItems, tradeRecord } from './tradeRecord';
import { blankTradeLine, lineValue, rupeesOf, tradeFigures, type TradeLine } from './tradeTotals';
import './trade.css';

export interface TradeEntryConfig {
  family: calls.TradeFamily;
  /** "Sales Order", "Purchase Order", "Quotation", "Proforma Invoice". */
  documentType: string;
  title: string;
  numberLabel: string;
  valueHeading: string;
  registerScreen: string;
  /** The colour family of the screen (blue, orange, fuchsia, violet). */
  tone: string;
  /** Estimates show the tax heads; orders only the taxable value and the total. */
  showsTaxHeads: boolean;
  /** Label of the quotation picker's button; none: no picker. */
  browseLabel?: string;
  /** Estimates print from the entry while altering. */
  prints: boolean;
}

interface Ledger {
  ledger_id: number | string;
  ledger_name: string;
  group_name?: string;
  state?: string;
  gstin?: string;
  country?: string;
  registration_type?: string;
}

interface Item {
  item_id: number | string;
  item_name: string;
  item_size?: string;
  unit?: string;
  gst_rate?: number | string;
  opening_value?: number | string;
  current_stock?: number | string;
}

type VoucherType = NumberedVoucherType & { name: string; parent_type?: string; default_terms?: string };

type OpenList = { kind: 'party' } | { kind: 'item'; row: number } | null;

const contains = (text: unknown, search: string) => String(text ?? '').toLowerCase().includes(search.toLowerCase());
const byName = <T,>(name: (entry: T) => string) => (a: T, b: T) => name(a).localeCompare(name(b));

function cleanReference(reference: unknown): string {
  return String(reference ?? '').replace('undefined', '').trim();
}

export function TradeEntry({ config, props }: { config: TradeEntryConfig; props: ScreenModuleProps }) {
  const { setScreen, settings, setPrintData } = props;
  const editRef = cleanReference(props.editVchNo);
  const altering = editRef !== '';
  const documentType = config.documentType;
  const showSize = settings?.enableSizeAndCategory === true;

  const period = useMemo(() => readWorkingPeriod(), []);
  const [date, setDate] = useState(() => defaultVoucherDate(toIsoDate(new Date()), period));
  const [number, setNumber] = useState('');
  const [types, setTypes] = useState<VoucherType[]>([]);
  const [currentType, setCurrentType] = useState<VoucherType>({ name: documentType });
  const [partyRef, setPartyRef] = useState('');
  const [lines, setLines] = useState<TradeLine[]>(() => [blankTradeLine()]);
  const [narration, setNarration] = useState('');
  const [against, setAgainst] = useState('');
  const [ledgers, setLedgers] = useState<Ledger[]>([]);
  const [items, setItems] = useState<Item[]>([]);
  const [home, setHome] = useState<HomeState>(() => homeStateOf(null));
  const [busy, setBusy] = useState(false);
  const [openList, setOpenList] = useState<OpenList>(null);
  const [search, setSearch] = useState('');
  const [picker, setPicker] = useState<{ loading: boolean; quotes: Record<string, unknown>[] } | null>(null);
  const rootRef = useRef<HTMLElement>(null);

  const party = ledgers.find((ledger) => String(ledger.ledger_id) === partyRef) ?? null;
  const local = isLocalSupply({
    partyGstin: party?.gstin,
    partyState: party ? party.state || home.name : '',
    partyCountry: party?.country,
    partyRegistrationType: party?.registration_type,
    home,
  });
  const figures = tradeFigures(lines, local);

  const renumber = async (type: VoucherType, onDate = date) => {
    setCurrentType(type);
    setNarration(type.default_terms ?? '');
    if (altering) return;
    setNumber(await serverNumberForDate({ voucherType: type, date: onDate, companyId: calls.activeCompanyId() }));
  };

  // ---- opening ----------------------------------------------------------------
  useEffect(() => {
    // Another document type or reference on the same module starts a fresh form.
    setPartyRef('');
    setLines([blankTradeLine()]);
    setAgainst('');
    setNumber('');
    setCurrentType({ name: documentType });
    calls
      .loadLedgers()
      .then((answer) => {
        const list = calls.recordsOf<Ledger>(answer) ?? [];
        setLedgers(list.filter((ledger) => /Debtor|Creditor/.test(String(ledger.group_name ?? ''))));
      })
      .catch((error: unknown) => console.error('Parties could not be loaded:', error));
    calls
      .loadItems()
      .then((answer) => setItems(calls.recordsOf<Item>(answer) ?? []))
      .catch((error: unknown) => console.error('Items could not be loaded:', error));
    calls
      .loadCompanyProfile()
      .then((answer) => {
        if (answer.success === true && answer.data && typeof answer.data === 'object') {
          setHome(homeStateOf(answer.data as { gstin?: unknown; state?: unknown }));
        }
      })
      .catch((error: unknown) => console.error('Company profile could not be loaded:', error));
    calls
      .loadVoucherTypes()
      .then(async (answer) => {
        if (answer.success !== true) return;
        const all = calls.recordsOf<VoucherType>(answer) ?? [];
        const offered = all.filter((type) => type.parent_type === documentType || type.name === documentType);
        const list = offered.length ? offered : [{ name: documentType }];
        setTypes(list);
        if (altering) await loadForEdit(list);
        else await renumber(list[0]);
      })
      .catch((error: unknown) => console.error('Voucher types could not be loaded:', error));
    // The screen starts afresh for another document type or reference.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [documentType, editRef]);

  const loadForEdit = async (offered: VoucherType[]) => {
    try {
      const answer =
        config.family === 'order'
          ? await calls.printDocument('order', editRef, documentType)
          : await calls.loadEstimate(editRef, documentType);
      const record = (config.family === 'order' ? answer.invoice : answer.data) as Record<string, unknown> | undefined;
      if (answer.success !== true || !record) {
        if (config.family === 'estimate') browser.alert('❌ Reference Voucher Not Found!');
        return;
      }
      const typeName = String(record.vch_type ?? record[`${config.family}_type`] ?? documentType);
      setCurrentType(offered.find((type) => type.name === typeName) ?? { name: typeName });
      setNumber(String(record.vch_no ?? record[`${config.family}_no`] ?? editRef));
      setDate(String(record.vch_date ?? record[`${config.family}_date`] ?? date).split('T')[0]);
      setPartyRef(String(record.ledger_id ?? ''));
      if (record.narration !== undefined && record.narration !== null) setNarration(String(record.narration));
      if (record.quotation_no) setAgainst(String(record.quotation_no));
      const loaded = calls.listFromMaybeJson(config.family === 'order' ? answer.items : record.items);
      if (loaded.length) setLines(linesFromDocumentItems(loaded));
    } catch (error) {
      console.error('The document could not be loaded:', error);
      if (config.family === 'estimate') browser.alert('❌ Server Error while loading voucher!');
    }
  };

  // ---- lines ------------------------------------------------------------------
  const updateLine = (id: number, change: Partial<TradeLine>) =>
    setLines((current) => current.map((line) => (line.id === id ? { ...line, ...change } : line)));

  const chooseItem = (row: number, item: Item) => {
    const size = showSize && item.item_size && item.item_size !== '-' ? item.item_size : '';
    updateLine(row, {
      item_id: String(item.item_id),
      item_name: item.item_name,
      size,
      taxRate: Number(item.gst_rate) || 0,
      rate: Number(item.opening_value) || 0,
    });
    setOpenList(null);
  };

  const closeSoon = () => window.setTimeout(() => setOpenList(null), 200);

  // ---- quotation picker ----------------------------------------------------------
  const browseQuotations = async () => {
    setPicker({ loading: true, quotes: [] });
    try {
      const answer = await calls.listDocuments('estimate');
      const all = calls.recordsOf(answer);
      if (all) setPicker({ loading: false, quotes: all.filter((record) => record.estimate_type === 'Quotation') });
      else setPicker((current) => current && { ...current, loading: false });
    } catch (error) {
      console.error('Quotations could not be loaded:', error);
      setPicker((current) => current && { ...current, loading: false });
    }
  };

  const loadQuotation = async (quoteNo: string) => {
    try {
      const answer = await calls.loadEstimate(quoteNo, 'Quotation');
      const record = answer.data as Record<string, unknown> | undefined;
      if (answer.success !== true || !record) {
        browser.alert('❌ Reference Document Not Found!');
        return;
      }
      setAgainst(quoteNo);
      setPartyRef(String(record.ledger_id ?? ''));
      const loaded = calls.listFromMaybeJson(record.items);
      if (loaded.length) setLines(linesFromDocumentItems(loaded, false));
      setPicker(null);
      browser.alert(`✅ ${quoteNo} Loaded! You can now modify quantities or delete items.`);
    } catch {
      browser.alert('Server Error!');
    }
  };

  // ---- save, delete, print ---------------------------------------------------------
  const save = async () => {
    if (busy) return;
    if (!partyRef) return browser.alert('Please select a Party!');
    if (!number) return browser.alert(config.family === 'order' ? 'Order Number is missing!' : 'Voucher Number is missing!');
    setBusy(true);
    try {
      const body = tradeRecord({
        family: config.family,
        companyId: calls.activeCompanyId(),
        documentType,
        voucherType: currentType.name,
        date,
        number,
        partyRef,
        lines,
        local,
        narration,
        against,
      });
      const answer = await calls.saveDocument(config.family, body, altering ? { number: editRef, type: documentType } : null);
      if (answer.success !== true) {
        browser.alert(`❌ Error: ${String(answer.message ?? '')}`);
        return;
      }
      browser.alert(String(answer.message ?? ''));
      entry.markClean();
      if (altering || config.family === 'estimate') {
        setScreen(config.registerScreen);
        return;
      }
      setPartyRef('');
      setLines([blankTradeLine()]);
      setAgainst('');
      await renumber(currentType);
    } catch {
      browser.alert('Server Error!');
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    if (!browser.confirm(`Are you sure you want to delete ${documentType} ${editRef}?`)) return;
    try {
      const answer = await calls.deleteDocument(config.family, editRef, documentType);
      if (answer.success !== true) {
        browser.alert(`❌ Error: ${String(answer.message ?? '')}`);
        return;
      }
      browser.alert(String(answer.message ?? ''));
      entry.markClean();
      setScreen(config.registerScreen);
    } catch {
      browser.alert('Error deleting document!');
    }
  };

  const print = async () => {
    setBusy(true);
    try {
      const answer = await calls.printDocument(config.family, editRef, documentType);
      if (answer.success === true && answer.invoice) {
        setPrintData?.({
          invoice: answer.invoice as Record<string, unknown>,
          items: calls.listFromMaybeJson(answer.items),
        });
        setScreen('InvoicePrint', editRef);
      } else {
        browser.alert(`❌ Error: ${String(answer.message ?? '')}`);
      }
    } catch {
      browser.alert('❌ Server Error while fetching Print Data!');
    } finally {
      setBusy(false);
    }
  };

  const entry = useEntryScreen({ rootRef, startKey: `${documentType}|${editRef}`, onSave: () => void save(), paused: busy });

  // ---- view ---------------------------------------------------------------------
  const partySearch = openList?.kind === 'party' ? search : '';
  const partyEntries = ledgers.filter((ledger) => contains(ledger.ledger_name, partySearch)).sort(byName((l: Ledger) => l.ledger_name));
  const itemEntries = (text: string) => items.filter((item) => contains(item.item_name, text)).sort(byName((i: Item) => i.item_name));
  const saveLabel = busy ? '⏳ Wait...' : `💾 ${altering ? 'Update' : 'Save'} ${documentType}`;

  return (
    <main className={`screen trade-entry tone-${config.tone}`} aria-label={props.screenName} ref={rootRef}>
      <header className="screen-header">
        <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
          ← Back
        </button>
        <h1 className="screen-title">{config.title}</h1>
        {config.browseLabel && (
          <div className="screen-header-extra">
            <span className="muted">Against:</span> <strong data-testid="trade-against">{against || 'None'}</strong>{' '}
            <button className="btn btn-secondary btn-small" type="button" onClick={() => void browseQuotations()}>
              🔍 {config.browseLabel}
            </button>
          </div>
        )}
      </header>

      <div className="trade-head">
        <label className="trade-field trade-party">
          Party A/c Name
          <input
            type="text"
            placeholder="Search Party..."
            value={openList?.kind === 'party' ? search : (party?.ledger_name ?? partyRef)}
            onFocus={() => {
              setSearch(party?.ledger_name ?? partyRef);
              setOpenList({ kind: 'party' });
            }}
            onChange={(event) => {
              setSearch(event.target.value);
              setPartyRef(event.target.value);
              setOpenList({ kind: 'party' });
            }}
            onBlur={closeSoon}
          />
          {openList?.kind === 'party' && (
            <SuggestionList
              label="Parties"
              header={<span>Party</span>}
              entries={partyEntries}
              highlight={-1}
              empty="No party found"
              render={(ledger) => (
                <>
                  <span>{ledger.ledger_name}</span> <span className="muted">{ledger.group_name}</span>
                </>
              )}
              onChoose={(ledger) => {
                setPartyRef(String(ledger.ledger_id));
                setOpenList(null);
              }}
            />
          )}
        </label>
        <label className="trade-field">
          Voucher Type
          <select
            value={currentType.name}
            onChange={(event) => void renumber(types.find((type) => type.name === event.target.value) ?? { name: event.target.value })}
          >
            {(types.length ? types : [currentType]).map((type) => (
              <option key={type.name}>{type.name}</option>
            ))}
          </select>
        </label>
        <label className="trade-field">
          {config.numberLabel}
          <input
            type="text"
            value={number}
            readOnly={isVoucherNumberReadOnly(currentType)}
            placeholder={isVoucherNumberReadOnly(currentType) ? 'AUTO' : 'Enter No.'}
            onChange={(event) => setNumber(event.target.value)}
          />
        </label>
        <label className="trade-field">
          Date
          <input type="date" value={date} min={period.from} max={period.to} onChange={(event) => setDate(event.target.value)} />
        </label>
      </div>

      <table className="data-table trade-grid">
        <thead>
          <tr>
            <th>Item Name</th>
            {showSize && <th>Size</th>}
            <th>Qty</th>
            <th>Rate</th>
            <th>GST %</th>
            <th className="num">{config.valueHeading}</th>
            <th>✖</th>
          </tr>
        </thead>
        <tbody>
          {lines.map((line) => {
            const listOpen = openList?.kind === 'item' && openList.row === line.id;
            return (
              <tr key={line.id}>
                <td className="trade-item">
                  <input
                    type="text"
                    placeholder="Search Item..."
                    aria-label="Item Name"
                    value={listOpen ? search : line.item_name}
                    onFocus={() => {
                      setSearch(line.item_name);
                      setOpenList({ kind: 'item', row: line.id });
                    }}
                    onChange={(event) => {
                      setSearch(event.target.value);
                      updateLine(line.id, { item_name: event.target.value });
                    }}
                    onBlur={closeSoon}
                  />
                  {listOpen && (
                    <SuggestionList
                      label="Items"
                      header={<span>Item</span>}
                      entries={itemEntries(search)}
                      highlight={-1}
                      empty="No item found"
                      render={(item) => (
                        <>
                          <span>{item.item_name}</span>{' '}
                          <span className="muted">
                            📦 Stock: {String(item.current_stock ?? '') || 0} {item.unit || 'Nos'}
                          </span>
                        </>
                      )}
                      onChoose={(item) => chooseItem(line.id, item)}
                    />
                  )}
                </td>
                {showSize && (
                  <td>
                    <input type="text" aria-label="Size" value={line.size} onChange={(event) => updateLine(line.id, { size: event.target.value })} />
                  </td>
                )}
                <td>
                  <NumberInput aria-label="Qty" value={line.qty} onValue={(text) => updateLine(line.id, { qty: text })} />
                </td>
                <td>
                  <NumberInput aria-label="Rate" value={line.rate} onValue={(text) => updateLine(line.id, { rate: text })} />
                </td>
                <td>{`${Number(line.taxRate) || 0}%`}</td>
                <td className="num">{lineValue(line).toLocaleString('en-IN', { minimumFractionDigits: 2 })}</td>
                <td>
                  <button className="btn btn-danger btn-small" type="button" onClick={() => setLines((current) => current.filter((other) => other.id !== line.id))}>
                    X
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <button className="btn btn-secondary btn-small" type="button" onClick={() => setLines((current) => [...current, blankTradeLine()])}>
        + Add Item
      </button>

      <div className="trade-foot">
        <label className="trade-field trade-narration">
          {config.family === 'order' ? 'Narration / Terms:' : 'Narration / Terms & Conditions :'}
          <textarea placeholder="Enter terms or narration here..." value={narration} onChange={(event) => setNarration(event.target.value)} />
        </label>
        <div className="trade-totals" data-testid="trade-totals">
          <div>
            Taxable Value: <strong>₹ {indianGrouping(rupeesOf(figures.taxable))}</strong>
          </div>
          {config.showsTaxHeads && local && (
            <>
              <div>Add: CGST: ₹ {indianGrouping(rupeesOf(figures.cgst))}</div>
              <div>Add: SGST: ₹ {indianGrouping(rupeesOf(figures.sgst))}</div>
            </>
          )}
          {config.showsTaxHeads && !local && <div>Add: IGST: ₹ {indianGrouping(rupeesOf(figures.igst))}</div>}
          <div>
            Estimated Total: <strong data-testid="trade-total">₹ {indianGrouping(rupeesOf(figures.roundedTotal))}</strong>
          </div>
        </div>
      </div>

      <div className="trade-actions">
        <button className="btn btn-secondary" type="button" onClick={() => setScreen(config.registerScreen)}>
          Cancel / Esc
        </button>
        {altering && config.prints && (
          <button className="btn btn-secondary" type="button" disabled={busy} onClick={() => void print()}>
            🖨️ Print
          </button>
        )}
        {altering && (
          <button className="btn btn-danger" type="button" disabled={busy} onClick={() => void remove()}>
            🗑️ Delete
          </button>
        )}
        <button className="btn btn-primary" type="button" disabled={busy} onClick={() => void save()}>
          {saveLabel} <SaveKeyHint />
        </button>
      </div>

      {picker && (
        <Modal label="Select Quotation to Load" onClose={() => setPicker(null)} wide>
          <h2 className="modal-title">Select Quotation to Load</h2>
          <p className="muted">Click on a Quotation below to auto-fill its items and party details.</p>
          {picker.loading ? (
            <p className="muted">Fetching Quotations...</p>
          ) : picker.quotes.length === 0 ? (
            <p className="muted">No Quotations Found! Create a Quotation first.</p>
          ) : (
            <table className="data-table">
              <thead>
                <tr>
                  <th>Date</th>
                  <th>Quote No.</th>
                  <th>Party Name</th>
                  <th className="num">Amount (₹)</th>
                </tr>
              </thead>
              <tbody>
                {picker.quotes.map((quote) => (
                  <tr key={String(quote.estimate_no)} className="trade-pick-row" onClick={() => void loadQuotation(String(quote.estimate_no))}>
                    <td>{formatDate(quote.estimate_date)}</td>
                    <td>{String(quote.estimate_no)}</td>
                    <td>
                      {String(quote.party_name ?? '')} <span className="muted">Load ➔</span>
                    </td>
                    <td className="num">{rupees(quote.total_amount)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </Modal>
      )}
    </main>
  );
}
