import { useCallback, useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import { toIsoDate } from '../../frame/dates';
import { readWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { AUTOMATIC, MANUAL, proposeVoucherNumber } from '../../frame/numbering';
import { openExternal } from '../../frame/pageHost';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import { SAVE_KEY_SHORTCUT, SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import { sendInvoiceInBackground } from '../print/backgroundWhatsApp';
import { CreationOverlay, type CreationKind } from '../../frame/entry/CreationOverlay';
import { DispatchDialog, EWAY_PORTAL_ADDRESS, type EwayDetails } from './DispatchDialog';
import { indianGrouping } from './format';
import {
  defaultVoucherDate,
  hasSupplierBill,
  isOutward,
  isPurchasePriced,
  offeredVoucherTypes,
  partyPhone,
  showsTcsAlert,
  startingVoucherType,
  type EwayBillMode,
  type InvoiceVoucherType,
} from './header';
import { homeStateOf, isLocalSupply, FALLBACK_HOME_STATE_CODE, FALLBACK_HOME_STATE_NAME, type HomeState } from './homeState';
import * as calls from './invoiceCalls';
import { cleanReference, emptyDispatchDetails, savedInvoiceRecord, type DispatchDetails } from './invoiceRecord';
import { ItemGrid } from './ItemGrid';
import { LedgerLines } from './LedgerLines';
import {
  blankItemLine,
  blankLedgerLine,
  editItemFigure,
  editLedgerLine,
  fillMissingGstRates,
  lineWithItem,
  lineWithPartyRate,
  linesFromSavedItems,
  linesFromVoiceItems,
  withoutRow,
  type EntryMode,
  type Figure,
  type ItemLine,
  type ItemRecord,
  type LedgerLine,
  type LedgerRecord,
} from './lines';
import { textOf } from './numbers';
import { dispatchFromOrder, linesFromOrderItems, orderTypeFor } from './orders';
import { openQuotationsOf, PendingOrderDialog, type OpenQuotation, type PendingOrder } from './PendingOrderDialog';
import { ChallanDialog } from './ChallanDialog';
import {
  billedChallanKind,
  billedChallanOf,
  challanChosen,
  NO_CHALLAN,
  takesOriginalVoucher,
  type BilledChallan,
  type UnbilledChallan,
} from './challans';
import { AUTO_EWAY_MISSING, checkBeforeSave } from './saveChecks';
import { arrowHighlight, enterChoice, SuggestionList } from './SuggestionList';
import { CLOSE_DELAY_MS } from './ItemGrid';
import { computeInvoiceTotals } from './totals';
import { TotalsPanel } from './TotalsPanel';
import { listenOnce, VOICE_MIC_ERROR, VOICE_UNSUPPORTED } from './voice';
import { useInvoiceKeys } from './useInvoiceKeys';
import './invoice.css';

/** A ledger as the party block reads it. */
export interface PartyLedger extends LedgerRecord {
  opening_balance?: number | string;
  balance_type?: string;
  address?: string;
  state?: string;
  city?: string;
  pincode?: string;
  gstin?: string;
  /** A country other than India makes every sale to the party an export. */
  country?: string;
  /** "Regular - SEZ" makes every supply to the party interstate. */
  registration_type?: string;
  mobile_no?: string;
  phone?: string;
  price_level?: string;
  is_tcs_applicable?: unknown;
  consignee_name?: string;
  consignee_address?: string;
  consignee_gstin?: string;
  shipping_addresses?: unknown;
}

export const SAVED_EVENT = 'voucherSavedSync';
const SERVER_ERROR = 'Server Error!';

function todayIso(): string {
  return toIsoDate(new Date());
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** A saved date (maybe with a time part) as the UTC calendar day it names. */
function utcDay(value: unknown): string {
  const text = textOf(value);
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text.slice(0, 10) : date.toISOString().slice(0, 10);
}

/** The first of the values that holds text; empty when none does. */
function firstText(...values: unknown[]): string {
  for (const value of values) if (textOf(value).trim() !== '') return textOf(value);
  return '';
}

function initialItemLines(): ItemLine[] {
  return [blankItemLine()];
}

function initialLedgerLines(): LedgerLine[] {
  return [blankLedgerLine()];
}

/**
 * Sales, purchase, credit and debit notes and rejections: one screen for the
 * six trading documents. The header (type, number, date, party, dispatch and
 * e-way bill), the item and ledger lines with their tax, the save and what
 * follows it, and the altering of a saved invoice.
 */
export function InvoiceEntry({ screenName, type, setScreen, setPrintData, settings, editVchNo, activeHub }: ScreenModuleProps) {
  const documentType = type ?? 'Sales';
  // The rejection screens are opened without the settings record: every setting counts as off there.
  const flags = settings ?? {};
  const reference = cleanReference(editVchNo ?? '');
  const altering = reference !== '';

  // ---- lists and lines ------------------------------------------------------
  const [items, setItems] = useState<ItemRecord[]>([]);
  const [ledgers, setLedgers] = useState<PartyLedger[]>([]);
  const [itemLines, setItemLines] = useState<ItemLine[]>(initialItemLines);
  const [ledgerLines, setLedgerLines] = useState<LedgerLine[]>(initialLedgerLines);
  const [mode, setMode] = useState<EntryMode>('Item');
  const [home, setHome] = useState<HomeState>({ code: FALLBACK_HOME_STATE_CODE, name: FALLBACK_HOME_STATE_NAME });

  // ---- header ---------------------------------------------------------------
  const [typeRecords, setTypeRecords] = useState<InvoiceVoucherType[]>([]);
  const [offered, setOffered] = useState<InvoiceVoucherType[]>([{ name: documentType }]);
  const [currentType, setCurrentType] = useState<InvoiceVoucherType>({ name: documentType });
  const [vchNo, setVchNo] = useState('');
  const period = useMemo(() => readWorkingPeriod(), []);
  const [vchDate, setVchDate] = useState(() => defaultVoucherDate(todayIso(), period));
  const [partyText, setPartyText] = useState('');
  const [party, setParty] = useState<PartyLedger | null>(null);
  const [partyState, setPartyState] = useState('');
  const [partyListOpen, setPartyListOpen] = useState(false);
  const [partyHighlight, setPartyHighlight] = useState(-1);
  const [supplierBillNo, setSupplierBillNo] = useState('');
  const [supplierBillDate, setSupplierBillDate] = useState(() => defaultVoucherDate(todayIso(), period));
  const [narration, setNarration] = useState('');
  const [orderRef, setOrderRef] = useState('');
  const [dispatch, setDispatch] = useState<DispatchDetails>(emptyDispatchDetails);
  const [ewayMode, setEwayMode] = useState<EwayBillMode>('None');
  const [eway, setEway] = useState<EwayDetails>({ distance: '', transporter_id: '', vehicle_type: 'Regular' });
  const [manualEwb, setManualEwb] = useState({ no: '', date: '' });
  const [irn, setIrn] = useState('');
  const [copying, setCopying] = useState(false);
  const [processing, setProcessing] = useState(false);
  const [opening, setOpening] = useState(altering);
  const [distanceBusy, setDistanceBusy] = useState(false);
  const [listening, setListening] = useState(false);
  const [modeMenuOpen, setModeMenuOpen] = useState(false);
  const [dispatchOpen, setDispatchOpen] = useState(false);
  const [orderDialog, setOrderDialog] = useState<{ loading: boolean; orders: PendingOrder[]; quotations: OpenQuotation[] } | null>(null);
  const [quotationRef, setQuotationRef] = useState('');
  const [billedChallan, setBilledChallan] = useState<BilledChallan>(NO_CHALLAN);
  const [challanDialog, setChallanDialog] = useState<{ loading: boolean; challans: UnbilledChallan[] } | null>(null);
  const [originalVchNo, setOriginalVchNo] = useState('');
  const [overlay, setOverlay] = useState<CreationKind | null>(null);

  const rootRef = useRef<HTMLElement>(null);
  // Ctrl+Enter saves; typing here makes leaving ask first. Saving goes through the latest render's function.
  const saveRef = useRef<() => void>(() => undefined);
  const entry = useEntryScreen({ rootRef, startKey: `${documentType}|${reference}`, onSave: () => saveRef.current(), paused: overlay !== null });
  const dateRef = useRef<HTMLInputElement>(null);
  const partyRef = useRef<HTMLInputElement>(null);
  const partyCloseTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const numberRequest = useRef(0);
  // A second Ctrl+Enter can arrive before the processing flag has been drawn; the ref sees it at once.
  const busy = useRef(false);
  const homeRef = useRef(home);
  homeRef.current = home;
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // ---- derived --------------------------------------------------------------
  const typeName = currentType.name;
  const outward = isOutward(typeName);
  const purchasePriced = isPurchasePriced(typeName);
  const isUpdating = altering && !copying;
  const local = isLocalSupply({
    partyGstin: party?.gstin,
    partyState,
    partyCountry: party?.country,
    partyRegistrationType: party?.registration_type,
    home,
  });
  const totals = useMemo(
    () => computeInvoiceTotals(itemLines, ledgerLines, { local, autoRoundOff: flags.enableAutoRoundOff === true }),
    [itemLines, ledgerLines, local, flags.enableAutoRoundOff],
  );
  const companyId = calls.activeCompanyId();
  const method = currentType.numbering_method || AUTOMATIC;
  const numberReadOnly = typeRecords.some((record) => record.name === typeName) && method === AUTOMATIC;

  // ---- masters ----------------------------------------------------------------
  const reloadMasters = useCallback(async () => {
    const id = calls.activeCompanyId();
    await Promise.all([
      calls
        .loadItems(id)
        .then((answer) => {
          const list = calls.recordsOf<ItemRecord>(answer);
          if (list && mounted.current) setItems(list);
        })
        .catch((error: unknown) => console.error('Item list could not be loaded:', error)),
      calls
        .loadLedgers(id)
        .then((answer) => {
          const list = calls.recordsOf<PartyLedger>(answer);
          if (list && mounted.current) setLedgers(list);
        })
        .catch((error: unknown) => console.error('Ledger list could not be loaded:', error)),
    ]);
  }, []);

  // The company's own state decides local supply; until its profile arrives, the fallback stands.
  useEffect(() => {
    calls
      .loadCompanyProfile(calls.activeCompanyId())
      .then((answer) => {
        if (answer.success === true && answer.data && typeof answer.data === 'object' && mounted.current) {
          setHome(homeStateOf(answer.data as { gstin?: unknown; state?: unknown }));
        }
      })
      .catch((error: unknown) => console.error('Company profile could not be loaded:', error));
  }, []);

  // ---- numbering --------------------------------------------------------------
  /** Makes a type current, takes its terms, and (unless altering) proposes its next number. */
  const applyVoucherType = useCallback(
    (record: InvoiceVoucherType, date: string, { keepNumber }: { keepNumber: boolean }) => {
      setCurrentType(record);
      setNarration(textOf(record.default_terms));
      if (keepNumber) return;
      if ((record.numbering_method || AUTOMATIC) === MANUAL) {
        numberRequest.current += 1;
        setVchNo('');
        return;
      }
      const ticket = ++numberRequest.current;
      void proposeVoucherNumber({ voucherType: record, date, companyId: calls.activeCompanyId() }).then((number) => {
        // Quick changes of type or date start several requests; the last one asked decides.
        if (mounted.current && ticket === numberRequest.current) setVchNo(number);
      });
    },
    [],
  );

  const typeNamed = (name: string, records: readonly InvoiceVoucherType[] = typeRecords): InvoiceVoucherType =>
    records.find((record) => record.name === name) ?? { name };

  // ---- resetting and loading --------------------------------------------------
  const resetLines = () => {
    setItemLines([blankItemLine()]);
    setLedgerLines([blankLedgerLine()]);
  };

  const loadVoucherForEdit = useCallback(
    async (ref: string, records: InvoiceVoucherType[]) => {
      setOpening(true);
      try {
        const answer = await calls.loadSavedVoucher(ref, documentType, calls.activeCompanyId());
        const saved = answer.data;
        if (answer.success !== true || !saved || typeof saved !== 'object') return;
        const voucher = saved as Record<string, unknown>;
        if (!mounted.current) return;
        setVchNo(firstText(voucher.vch_no, voucher.invoice_number, voucher.supplier_invoice_no));
        const savedType = firstText(voucher.vch_type) || documentType;
        setCurrentType(records.find((record) => record.name === savedType) ?? { name: savedType });
        const date = firstText(voucher.vch_date, voucher.invoice_date, voucher.purchase_date);
        if (date) setVchDate(utcDay(date));

        let name = firstText(voucher.party_name, voucher.supplier_name, voucher.ledger_name);
        const partyId = voucher.ledger_id ?? voucher.supplier_id;
        if (!name && partyId !== undefined && partyId !== null) {
          const fresh = calls.recordsOf<PartyLedger>(await calls.loadLedgers(calls.activeCompanyId()));
          if (fresh) {
            setLedgers(fresh);
            name = fresh.find((ledger) => String(ledger.ledger_id) === String(partyId))?.ledger_name ?? '';
          }
        }
        setPartyText(name);
        setParty(null);
        setPartyState(textOf(voucher.state) || homeRef.current.name);
        setSupplierBillNo(firstText(voucher.vendor_bill_no, voucher.supplier_invoice_no));
        if (voucher.vendor_bill_date) setSupplierBillDate(textOf(voucher.vendor_bill_date).slice(0, 10));
        if (voucher.narration !== undefined && voucher.narration !== null) setNarration(textOf(voucher.narration));
        setBilledChallan(billedChallanOf(voucher));
        setOriginalVchNo(textOf(voucher.original_vch_no));
        const loaded = linesFromSavedItems(calls.listFromMaybeJson(voucher.items), 'Item');
        setItemLines(loaded.itemLines);
        setLedgerLines(loaded.ledgerLines);
        setMode((current) => (loaded.itemLines.length > 1 || loaded.ledgerLines.length > 1 ? loaded.mode : current));
      } catch (error) {
        console.error('The saved voucher could not be loaded:', error);
      } finally {
        if (mounted.current) setOpening(false);
      }
    },
    [documentType],
  );

  /** A fresh new invoice of a type; the voucher date is the caller's (it stays after a save). */
  const resetForNew = (record: InvoiceVoucherType, date: string) => {
    setPartyText('');
    setParty(null);
    setPartyState('');
    setSupplierBillNo('');
    setSupplierBillDate(defaultVoucherDate(todayIso(), period));
    resetLines();
    setDispatch(emptyDispatchDetails());
    setOrderRef('');
    setQuotationRef('');
    setBilledChallan(NO_CHALLAN);
    setOriginalVchNo('');
    setEwayMode('None');
    setManualEwb({ no: '', date: '' });
    setIrn('');
    applyVoucherType(record, date, { keepNumber: false });
  };

  // Opening, and again whenever the navigator hands another document type or reference.
  useEffect(() => {
    let current = true;
    setCopying(false);
    setMode('Item');
    resetLines();
    void reloadMasters();
    const start = async () => {
      let records: InvoiceVoucherType[] = [];
      try {
        const answer = await calls.loadVoucherTypes(calls.activeCompanyId());
        records = calls.recordsOf<InvoiceVoucherType>(answer) ?? [];
      } catch (error) {
        console.error('Voucher types could not be loaded:', error);
      }
      if (!current || !mounted.current) return;
      const offer = offeredVoucherTypes(records, documentType);
      setTypeRecords(records);
      setOffered(offer);
      const starting = startingVoucherType(offer, documentType);
      if (altering) {
        setCurrentType(starting);
        await loadVoucherForEdit(reference, records);
        return;
      }
      const date = defaultVoucherDate(todayIso(), period);
      setVchDate(date);
      setNarration('');
      resetForNew(starting, date);
    };
    void start();
    return () => {
      current = false;
    };
    // The screen starts over only for a new document type or reference.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [documentType, reference]);

  // A typed (or dictated, or loaded) party name that matches a ledger exactly finds its record.
  useEffect(() => {
    if (party || partyText === '' || ledgers.length === 0) return;
    const found = ledgers.find((ledger) => ledger.ledger_name === partyText);
    if (!found) return;
    setParty(found);
    setPartyState(textOf(found.state) || home.name);
  }, [ledgers, partyText, party, home.name]);

  // While altering, lines saved without a GST rate take the item's.
  useEffect(() => {
    if (!altering) return;
    setItemLines((lines) => fillMissingGstRates(lines, items));
  }, [altering, items, itemLines]);

  // Another entry screen saved: a new invoice here moves on to the next number.
  const latestForEvents = useRef({ isUpdating, currentType, vchDate, applyVoucherType });
  latestForEvents.current = { isUpdating, currentType, vchDate, applyVoucherType };
  useEffect(() => {
    const onSaved = () => {
      const { isUpdating: updating, currentType: record, vchDate: date, applyVoucherType: apply } = latestForEvents.current;
      if (updating) return;
      const terms = narrationRef.current;
      apply(record, date, { keepNumber: false });
      // Only the number moves on; the narration typed on this screen stays.
      setNarration(terms);
    };
    window.addEventListener(SAVED_EVENT, onSaved);
    return () => window.removeEventListener(SAVED_EVENT, onSaved);
  }, []);
  const narrationRef = useRef(narration);
  narrationRef.current = narration;

  // ---- party ------------------------------------------------------------------
  const partyEntries = useMemo(() => {
    const needle = partyText.toLowerCase();
    return ledgers
      .filter((ledger) => textOf(ledger.ledger_name).toLowerCase().includes(needle))
      .sort((a, b) => textOf(a.ledger_name).localeCompare(textOf(b.ledger_name)));
  }, [ledgers, partyText]);

  const chooseParty = (ledger: PartyLedger) => {
    setPartyText(ledger.ledger_name);
    setPartyState(textOf(ledger.state) || home.name);
    setParty(ledger);
    setPartyListOpen(false);
    setPartyHighlight(-1);
    setDispatch((current) => ({
      ...current,
      destination: textOf(ledger.city),
      destination_pincode: textOf(ledger.pincode).slice(0, 6),
      consignee_name: textOf(ledger.consignee_name),
      consignee_address: textOf(ledger.consignee_address),
      consignee_gstin: textOf(ledger.consignee_gstin),
    }));
  };

  // ---- lines ------------------------------------------------------------------
  const chooseItem = (index: number, item: ItemRecord) => {
    setItemLines((lines) => {
      const next = lines.map((line, position) =>
        position === index ? lineWithItem(line, item, { purchasePriced, showSize: flags.enableSizeAndCategory === true }) : line,
      );
      if (index === lines.length - 1) next.push(blankItemLine());
      return next;
    });
    if (purchasePriced || !party || party.ledger_id === undefined || party.ledger_id === null) return;
    calls
      .fetchPartyRate({
        item_id: item.item_id,
        party_ledger_id: party.ledger_id,
        is_price_level_enabled: flags.enablePriceLevel,
        party_price_level: textOf(party.price_level) || 'Not Applicable',
        // The level's list in force on the invoice's own date.
        invoice_date: vchDate,
      })
      .then((answer) => {
        if (answer.success !== true || !mounted.current) return;
        const data = (answer.data && typeof answer.data === 'object' ? answer.data : {}) as Record<string, unknown>;
        const rate = answer.rate ?? data.rate;
        const discount = answer.discount ?? data.discount;
        // Only the row it was asked for, by position; rows added meanwhile stay as they are.
        setItemLines((lines) => lines.map((line, position) => (position === index ? lineWithPartyRate(line, rate, discount) : line)));
      })
      .catch((error: unknown) => console.error('Rate Fetch Error:', error));
  };

  const setItemText = (index: number, field: 'name' | 'description' | 'size' | 'batch_no' | 'expiry_date', value: string) =>
    setItemLines((lines) => lines.map((line, position) => (position === index ? { ...line, [field]: value } : line)));
  const setItemFigure = (index: number, field: 'qty' | 'rate' | 'discount', value: Figure) =>
    setItemLines((lines) => lines.map((line, position) => (position === index ? editItemFigure(line, field, value) : line)));
  const setLedgerLine = <K extends keyof LedgerLine>(index: number, field: K, value: LedgerLine[K]) =>
    setLedgerLines((lines) => editLedgerLine(lines, index, field, value, ledgers));

  // ---- voice --------------------------------------------------------------------
  const applyVoiceEntry = async (transcript: string) => {
    try {
      const answer = await calls.parseDictation(transcript, textOf(flags.aiApiKey));
      const parsed = answer.parsedData as { party_name?: unknown; items?: unknown } | undefined;
      if (answer.success !== true || !parsed) {
        browser.alert(`AI Failed: ${calls.messageOf(answer)}`);
        return;
      }
      if (parsed.party_name) {
        setPartyText(textOf(parsed.party_name));
        setParty(null);
        setPartyListOpen(true);
        setPartyHighlight(-1);
      }
      if (Array.isArray(parsed.items) && parsed.items.length > 0) setItemLines(linesFromVoiceItems(parsed.items));
      browser.alert(`🎙️ AI Understood: "${transcript}"\n\nData filled automatically!`);
    } catch (error) {
      console.error(error);
      browser.alert('Server Error in Voice AI!');
    }
  };

  const startVoiceEntry = () => {
    const started = listenOnce({
      onTranscript: (text) => void applyVoiceEntry(text),
      onError: () => browser.alert(VOICE_MIC_ERROR),
      onEnd: () => setListening(false),
    });
    if (!started) {
      browser.alert(VOICE_UNSUPPORTED);
      return;
    }
    setListening(true);
  };

  // ---- orders -------------------------------------------------------------------
  const orderType = orderTypeFor(typeName);
  const browseOrders = async () => {
    if (!party || party.ledger_id === undefined || party.ledger_id === null) {
      browser.alert('⚠️ Please select a Party A/c Name first!');
      return;
    }
    setOrderDialog({ loading: true, orders: [], quotations: [] });
    try {
      const answer = await calls.loadPendingOrders(orderType, party.ledger_id);
      // A sale may also be made straight from the party's open quotations.
      const quotations =
        typeName === 'Sales'
          ? openQuotationsOf(calls.recordsOf(await calls.loadEstimates(calls.activeCompanyId())) ?? [], party.ledger_id)
          : [];
      setOrderDialog((dialog) => dialog && { loading: false, orders: calls.recordsOf<PendingOrder>(answer) ?? [], quotations });
    } catch (error) {
      console.error('Pending orders could not be loaded:', error);
      setOrderDialog((dialog) => dialog && { loading: false, orders: [], quotations: [] });
    }
  };

  // ---- the challan a sale or purchase bills -----------------------------------
  const challanKind = billedChallanKind(documentType);
  const browseChallans = async () => {
    if (!party || party.ledger_id === undefined || party.ledger_id === null) {
      browser.alert('⚠️ Please select a Party A/c Name first!');
      return;
    }
    setChallanDialog({ loading: true, challans: [] });
    try {
      const answer = await calls.loadUnbilledChallans(typeName, party.ledger_id);
      setChallanDialog((dialog) => dialog && { loading: false, challans: calls.recordsOf<UnbilledChallan>(answer) ?? [] });
    } catch (error) {
      console.error('Unbilled challans could not be loaded:', error);
      setChallanDialog((dialog) => dialog && { loading: false, challans: [] });
    }
  };

  const loadFromQuotation = async (quotation: OpenQuotation) => {
    try {
      const answer = await calls.loadQuotation(quotation.estimate_no);
      const record = (answer.data && typeof answer.data === 'object' ? answer.data : null) as Record<string, unknown> | null;
      if (answer.success !== true || !record) {
        browser.alert('❌ Order Document Not Found!');
        return;
      }
      setQuotationRef(quotation.estimate_no);
      setOrderRef('');
      setItemLines(linesFromOrderItems(calls.listFromMaybeJson(record.items)));
      setNarration(`Tracking No: ${quotation.estimate_no}`);
      setOrderDialog(null);
      browser.alert(`✅ Loaded from Quotation ${quotation.estimate_no}!`);
    } catch (error) {
      console.error(error);
      browser.alert(SERVER_ERROR);
    }
  };

  const loadFromOrder = async (order: PendingOrder) => {
    try {
      const answer = await calls.loadOrder(order.order_no, orderType);
      if (answer.success !== true) {
        browser.alert('❌ Order Document Not Found!');
        return;
      }
      const invoice = (answer.invoice && typeof answer.invoice === 'object' ? answer.invoice : {}) as Record<string, unknown>;
      setOrderRef(order.order_no);
      setQuotationRef('');
      setItemLines(linesFromOrderItems(calls.listFromMaybeJson(answer.items)));
      setNarration(`Tracking No: ${order.order_no}`);
      setDispatch((current) => dispatchFromOrder(current, order.order_no, invoice));
      setOrderDialog(null);
      browser.alert(`✅ Loaded from ${orderType} ${order.order_no}!`);
    } catch (error) {
      console.error(error);
      browser.alert(SERVER_ERROR);
    }
  };

  // ---- e-way bill helpers ---------------------------------------------------------
  const calculateDistance = useCallback(async (pincode: string) => {
    if (pincode.length !== 6) return;
    setDistanceBusy(true);
    try {
      const answer = await calls.ewayDistance(pincode);
      if (answer.success === true && mounted.current) setEway((current) => ({ ...current, distance: textOf(answer.distance) }));
    } catch (error) {
      console.error('Distance API Error!', error);
    } finally {
      if (mounted.current) setDistanceBusy(false);
    }
  }, []);

  useEffect(() => {
    if (ewayMode === 'Auto' && dispatch.destination_pincode.length === 6) void calculateDistance(dispatch.destination_pincode);
  }, [ewayMode, dispatch.destination_pincode, calculateDistance]);

  const lookupTransporter = async () => {
    if (eway.transporter_id.length < 15) return;
    try {
      const answer = await calls.lookupGstin(eway.transporter_id);
      const data = answer.data as { legal_name?: unknown } | undefined;
      if (answer.success === true && data?.legal_name) setDispatch((current) => ({ ...current, carrier_agent: textOf(data.legal_name) }));
    } catch (error) {
      console.error('Transporter fetch error:', error);
    }
  };

  // ---- saving ---------------------------------------------------------------------
  const afterSave = async (answer: calls.Envelope) => {
    entry.markClean();
    const message = calls.messageOf(answer);
    window.dispatchEvent(new Event(SAVED_EVENT));
    const phone = partyPhone(party);
    if (flags.auto_whatsapp === true && phone) {
      const savedNo = textOf(answer.vch_no) || reference || vchNo;
      try {
        const print = await calls.loadPrintData(savedNo, typeName, companyId);
        if (print.success === true) {
          const printData = {
            invoice: (print.invoice ?? {}) as Record<string, unknown>,
            items: calls.listFromMaybeJson(print.items),
          };
          // Not awaited: the picture is drawn, captured and sent while the user moves on.
          void sendInvoiceInBackground(printData, { phone, partyText, settings: flags });
        }
      } catch (error) {
        console.error('Print data for WhatsApp could not be loaded:', error);
      }
      setScreen('Registers');
      return;
    }
    if (currentType.print_after_save === 'Yes') {
      browser.alert(`${message}\n\nRedirecting to Registers...`);
      setScreen('Registers');
      return;
    }
    if (altering) {
      browser.alert(message);
      setScreen('Back');
      return;
    }
    browser.alert(message);
    resetForNew(currentType, vchDate);
  };

  const saveInvoice = async () => {
    if (busy.current) return;
    const check = checkBeforeSave({
      voucherTypeName: typeName,
      allowZeroValue: currentType.allow_zero_value,
      grandTotal: totals.grandTotal,
      partyText,
      voucherDate: vchDate,
      period,
      smartHubs: flags.enableSmartHubs === true,
      hubId: activeHub?.hub_id,
      itemLines,
      ledgerLines,
      items,
      preventNegativeStock: flags.preventNegativeStock === true,
    });
    if (check.kind === 'block') {
      browser.alert(check.message);
      return;
    }
    if (check.kind === 'confirm' && !browser.confirm(check.message)) return;

    busy.current = true;
    setProcessing(true);
    try {
      let generatedNo = '';
      if (outward && ewayMode === 'Auto') {
        if (!eway.distance || !dispatch.vehicle_no) {
          browser.alert(AUTO_EWAY_MISSING);
          return;
        }
        let generated: calls.Envelope;
        try {
          generated = await calls.generateEwayBill({ invoice_no: vchNo, distance: eway.distance, vehicle_no: dispatch.vehicle_no });
        } catch (error) {
          console.error(error);
          browser.alert('E-Way Bill Generation Failed!');
          return;
        }
        if (generated.success !== true) {
          browser.alert('E-Way Bill Generation Failed!');
          return;
        }
        generatedNo = textOf(generated.ewb_no);
        browser.alert(`✅ ${calls.messageOf(generated)}\nE-Way Bill No: ${generatedNo}`);
      }

      const record = savedInvoiceRecord({
        companyId,
        hub: activeHub,
        voucherTypeName: typeName,
        voucherNo: vchNo,
        partyText,
        party,
        supplierBillNo,
        supplierBillDate,
        grandTotal: totals.grandTotal,
        voucherDate: vchDate,
        dispatch,
        itemLines,
        ledgerLines,
        eway: { mode: ewayMode, generatedNo, manualNo: manualEwb.no, manualDate: manualEwb.date },
        narration,
        orderReference: orderRef,
        quotationReference: quotationRef,
        billedChallan,
        originalVchNo,
        editVchNo: isUpdating ? reference : null,
      });
      let answer: calls.SaveAnswer;
      try {
        answer = await calls.postInvoice(record);
      } catch (error) {
        browser.alert(`❌ Failed to connect to server: ${errorText(error)}`);
        return;
      }
      if (answer.kind === 'notJson') {
        browser.alert(`❌ SERVER CRASHED! Backend API failed. \n\nError: ${answer.text.slice(0, 100)}`);
        return;
      }
      if (answer.envelope.success !== true) {
        browser.alert(`❌ Database Error: ${calls.messageOf(answer.envelope)}`);
        return;
      }
      await afterSave(answer.envelope);
    } finally {
      busy.current = false;
      if (mounted.current) setProcessing(false);
    }
  };

  saveRef.current = () => void saveInvoice();

  // ---- altering actions -----------------------------------------------------------
  const printSavedInvoice = async () => {
    setProcessing(true);
    try {
      const answer = await calls.loadPrintData(reference, typeName, companyId);
      if (answer.success === true && answer.invoice) {
        setPrintData?.({ invoice: answer.invoice as Record<string, unknown>, items: calls.listFromMaybeJson(answer.items) });
        setScreen('InvoicePrint', reference);
      } else {
        browser.alert(`❌ Error: ${calls.messageOf(answer)}`);
      }
    } catch (error) {
      console.error(error);
      browser.alert('❌ Server Error while fetching Print Data!');
    } finally {
      if (mounted.current) setProcessing(false);
    }
  };

  const copyVoucher = () => {
    if (!browser.confirm('Do you want to duplicate (copy) this voucher?\nIt will create a NEW entry with these same details.')) return;
    setCopying(true);
    const date = defaultVoucherDate(todayIso(), period);
    setVchDate(date);
    applyVoucherType(currentType, date, { keepNumber: false });
    browser.alert('📋 Voucher Copied!\nNow you can edit quantities/rates and save it as a NEW Voucher.');
  };

  const deleteVoucher = async () => {
    if (!browser.confirm(`⚠️ WARNING: Are you sure you want to PERMANENTLY DELETE Voucher No: ${reference}?\nThis action cannot be undone!`)) return;
    setProcessing(true);
    try {
      const answer = await calls.deleteVoucher(reference, typeName, companyId);
      if (answer.success === true) {
        browser.alert('🗑️ Voucher Deleted Successfully!');
        entry.markClean();
        setScreen('Dashboard');
      } else {
        browser.alert(`❌ Delete Failed: ${calls.messageOf(answer)}`);
      }
    } catch (error) {
      console.error(error);
      browser.alert('❌ Server Connection Error!');
    } finally {
      if (mounted.current) setProcessing(false);
    }
  };

  const cancelVoucher = async () => {
    if (
      !browser.confirm(
        `⚠️ WARNING: Are you sure you want to CANCEL Voucher No: ${reference}?\n\nThis will keep the voucher number in the register but make its amount ZERO and reverse stock.`,
      )
    )
      return;
    setProcessing(true);
    try {
      const answer = await calls.cancelVoucher({ vch_no: reference, vch_type: typeName, company_id: companyId });
      if (answer.success === true) {
        browser.alert(`🚫 ${calls.messageOf(answer)}`);
        entry.markClean();
        setScreen('Dashboard');
      } else {
        browser.alert(`❌ Cancel Failed: ${calls.messageOf(answer)}`);
      }
    } catch (error) {
      console.error(error);
      browser.alert('❌ Server Connection Error!');
    } finally {
      if (mounted.current) setProcessing(false);
    }
  };

  // ---- keys -----------------------------------------------------------------------
  useInvoiceKeys({
    rootRef,
    dateRef,
    paused: overlay !== null,
    onCreate: (kind) => setOverlay(kind),
  });

  // Opening the screen puts the cursor in the party field.
  useEffect(() => {
    partyRef.current?.focus();
  }, [documentType, reference]);

  // ---- drawing --------------------------------------------------------------------
  const icon = outward ? '📈' : '🛒';
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void saveInvoice();
  };
  const chooseType = (name: string) => applyVoucherType(typeNamed(name), vchDate, { keepNumber: isUpdating });
  const saveLabel = processing ? '⏳ Processing...' : isUpdating ? '💾 Update' : '💾 Save';
  const showsTcs = showsTcsAlert(outward, party, totals.grandTotal);
  const ledgerHeading = mode === 'Item' ? 'Additional Ledgers (Freight, Packing, Discount)' : 'Service / Particulars (Select Ledgers Here)';

  return (
    <main ref={rootRef} className={`screen inv-screen ${outward ? 'inv-out' : 'inv-in'}`} aria-label={screenName}>
      <header className="screen-header inv-header">
        <button className="btn btn-secondary btn-small" type="button" tabIndex={-1} onClick={() => setScreen('Back')}>
          ← Back <kbd className="kbd">ESC</kbd>
        </button>
        <h1 className="screen-title inv-title">
          {offered.length > 1 ? (
            <select className="input inv-title-choice" aria-label="Voucher title" value={typeName} tabIndex={-1} onChange={(event) => chooseType(event.target.value)}>
              {offered.map((record) => (
                <option key={record.name} value={record.name}>
                  {record.name} Voucher
                </option>
              ))}
            </select>
          ) : (
            <span>
              {icon} {typeName} Voucher
            </span>
          )}
        </h1>
        <div className="inv-order-ref">
          <span className="muted">Against Order:</span> <strong>{orderRef || quotationRef || 'None'}</strong>
          <button className="btn btn-secondary btn-small" type="button" tabIndex={-1} onClick={() => void browseOrders()}>
            🔍 Browse
          </button>
        </div>
        {challanKind && (
          <div className="inv-order-ref inv-challan-ref">
            <span className="muted">Against {challanKind}:</span> <strong>{billedChallan.no || 'None'}</strong>
            <button
              className="btn btn-secondary btn-small"
              type="button"
              tabIndex={-1}
              aria-label={`Browse ${challanKind}s`}
              onClick={() => void browseChallans()}
            >
              🔍 Browse
            </button>
          </div>
        )}
        {(documentType === 'Sales' || documentType === 'Purchase') && (
          <div className="inv-mode">
            <button className="btn btn-secondary btn-small" type="button" tabIndex={-1} onClick={() => setModeMenuOpen((open) => !open)}>
              🔄 Change Mode
            </button>
            {modeMenuOpen && (
              <div className="inv-mode-menu" role="menu" aria-label="Select Mode (Ctrl+H)">
                <div className="inv-mode-title">Select Mode (Ctrl+H)</div>
                <button type="button" role="menuitem" onClick={() => { setMode('Item'); setModeMenuOpen(false); }}>
                  📦 Item Invoice
                </button>
                <button type="button" role="menuitem" onClick={() => { setMode('Accounting'); setModeMenuOpen(false); }}>
                  🧾 Accounting Invoice
                </button>
                <button
                  type="button"
                  role="menuitem"
                  onClick={() => {
                    setModeMenuOpen(false);
                    setScreen(documentType === 'Sales' ? 'AccountingSales' : 'AccountingPurchase');
                  }}
                >
                  📝 As Voucher (Dr/Cr)
                </button>
              </div>
            )}
          </div>
        )}
      </header>

      <form className="screen-body inv-body" onSubmit={submit} aria-label={`${typeName} Voucher`}>
        <div className="inv-card inv-head-row">
          <label className="field">
            <span className="field-label">Voucher Type</span>
            <select className="input" value={typeName} tabIndex={-1} onChange={(event) => chooseType(event.target.value)}>
              {offered.map((record) => (
                <option key={record.name} value={record.name}>
                  {record.name}
                </option>
              ))}
            </select>
          </label>
          <label className="field">
            <span className="field-label">Voucher No.</span>
            <input
              className="input"
              aria-label="Voucher No."
              value={vchNo}
              readOnly={numberReadOnly}
              title={numberReadOnly ? 'Auto Generated Number' : 'Enter Manually'}
              onChange={(event) => setVchNo(event.target.value)}
            />
          </label>
          <label className="field">
            <span className="field-label">Date</span>
            <input
              ref={dateRef}
              className="input"
              type="date"
              aria-label="Date"
              required
              tabIndex={-1}
              min={period.from}
              max={period.to}
              value={vchDate}
              onChange={(event) => {
                const date = event.target.value;
                setVchDate(date);
                if (method !== MANUAL && date) applyVoucherType(currentType, date, { keepNumber: isUpdating });
              }}
            />
          </label>
        </div>

        <div className="inv-card inv-party">
          <div className="inv-party-label">
            <span className="field-label">Party A/c Name :</span>
            <button className={listening ? 'btn btn-small inv-voice is-listening' : 'btn btn-small inv-voice'} type="button" tabIndex={-1} onClick={startVoiceEntry}>
              {listening ? '🛑' : '🎙️'} {listening ? 'Listening...' : 'Auto-Fill'}
            </button>
            <button className="btn btn-small btn-secondary" type="button" tabIndex={-1} onClick={() => setOverlay('ledger')}>
              ➕ Create (Alt+C)
            </button>
          </div>
          <div className="inv-party-field">
            <input
              ref={partyRef}
              className="input inv-party-input"
              placeholder="Search Party Ledger..."
              aria-label="Party A/c Name"
              data-creates="ledger"
              value={partyText}
              autoComplete="off"
              onFocus={() => {
                if (partyCloseTimer.current) clearTimeout(partyCloseTimer.current);
                setPartyListOpen(true);
                setPartyHighlight(-1);
              }}
              onBlur={() => {
                partyCloseTimer.current = setTimeout(() => setPartyListOpen(false), CLOSE_DELAY_MS);
              }}
              onChange={(event) => {
                setPartyText(event.target.value);
                setPartyListOpen(true);
                setPartyHighlight(-1);
                setParty(null);
              }}
              onKeyDown={(event) => {
                if (!partyListOpen) return;
                if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                  event.preventDefault();
                  setPartyHighlight((current) => arrowHighlight(current, event.key as 'ArrowDown' | 'ArrowUp', partyEntries.length));
                } else if (event.key === 'Enter') {
                  const chosen = enterChoice(partyEntries, partyHighlight);
                  if (chosen) chooseParty(chosen);
                }
              }}
            />
            {partyListOpen && (
              <SuggestionList
                label="Party list"
                header={
                  <>
                    <span>Ledger</span>
                    <span>Balance</span>
                  </>
                }
                entries={partyEntries}
                highlight={partyHighlight}
                empty="No matching ledgers"
                onChoose={chooseParty}
                render={(ledger) => (
                  <>
                    <span className="inv-suggest-name">
                      {ledger.ledger_name}
                      <span className="inv-suggest-group">{ledger.group_name}</span>
                    </span>
                    <span className="inv-suggest-meta">
                      ₹{indianGrouping(ledger.opening_balance)} {textOf(ledger.balance_type)}
                    </span>
                  </>
                )}
              />
            )}
          </div>
          {party && (
            <div className="inv-party-details" aria-label="Party details">
              <span>
                <span className="muted">Balance:</span> ₹{indianGrouping(party.opening_balance)} {textOf(party.balance_type)}
              </span>
              <span>
                <span className="muted">Address:</span> {textOf(party.address) || '-'}, {textOf(party.state)}
              </span>
              <span>
                <span className="muted">GSTIN:</span> {textOf(party.gstin) || 'Unregistered'}{' '}
                <span className={local ? 'inv-badge inv-badge-local' : 'inv-badge inv-badge-inter'}>{local ? '📍 Local' : '✈️ Interstate'}</span>
              </span>
            </div>
          )}
          {hasSupplierBill(typeName) && (
            <div className="inv-supplier">
              <label className="field">
                <span className="field-label">{typeName === 'Receipt Note' ? 'Challan No.' : 'Supplier Bill No.'}</span>
                <input className="input" aria-label="Supplier Bill No." value={supplierBillNo} onChange={(event) => setSupplierBillNo(event.target.value)} />
              </label>
              <label className="field">
                <span className="field-label">Date</span>
                <input className="input" type="date" aria-label="Supplier Bill Date" value={supplierBillDate} onChange={(event) => setSupplierBillDate(event.target.value)} />
              </label>
            </div>
          )}
          {takesOriginalVoucher(documentType) && (
            <div className="inv-supplier">
              <label className="field">
                <span className="field-label">Original Invoice No.</span>
                <input className="input" aria-label="Original Invoice No." value={originalVchNo} onChange={(event) => setOriginalVchNo(event.target.value)} />
              </label>
            </div>
          )}
          {showsTcs && (
            <div className="inv-tcs" role="alert">
              <strong>TCS Alert</strong> Turnover crossed ₹50 Lakhs. Collect 0.1% TCS.
            </div>
          )}
          <button className="btn btn-secondary btn-small inv-dispatch-button" type="button" tabIndex={-1} onClick={() => setDispatchOpen(true)}>
            🚚 Dispatch, Order &amp; Consignee Details
          </button>
        </div>

        {mode === 'Item' && (
          <div className="inv-card">
            <ItemGrid
              lines={itemLines}
              items={items}
              outward={outward}
              showSize={flags.enableSizeAndCategory === true}
              showBatch={flags.enableBatchAndExpiry === true}
              showDescription={flags.enableItemDescription === true}
              onText={setItemText}
              onFigure={setItemFigure}
              onChoose={chooseItem}
              onRemove={(index) => setItemLines((lines) => withoutRow(lines, index, blankItemLine))}
              onCreateItem={() => setOverlay('item')}
            />
          </div>
        )}
        <button className="btn btn-secondary btn-small inv-add-item" type="button" tabIndex={-1} onClick={() => setItemLines((lines) => [...lines, blankItemLine()])}>
          + Add Item
        </button>

        <div className="inv-lower">
          <div className="inv-card inv-lower-lines">
            <LedgerLines
              heading={ledgerHeading}
              lines={ledgerLines}
              ledgers={ledgers}
              onChange={setLedgerLine}
              onRemove={(index) => setLedgerLines((lines) => withoutRow(lines, index, blankLedgerLine))}
              onCreateLedger={() => setOverlay('ledger')}
            />
          </div>
          <div className="inv-card inv-lower-totals">
            <TotalsPanel totals={totals} local={local} outward={outward} />
          </div>
        </div>

        <div className="inv-bottom">
          <textarea
            className="input textarea inv-narration"
            placeholder="Narration / Remarks..."
            aria-label="Narration"
            value={narration}
            onChange={(event) => setNarration(event.target.value)}
          />
          <div className="inv-actions">
            <button className="btn btn-secondary" type="button" tabIndex={-1} onClick={() => setScreen('Back')}>
              Cancel
            </button>
            {altering && (
              <>
                <button className="btn btn-secondary" type="button" tabIndex={-1} disabled={processing} onClick={() => void printSavedInvoice()}>
                  🖨️ Print
                </button>
                <button className="btn btn-secondary" type="button" tabIndex={-1} disabled={processing} onClick={copyVoucher}>
                  📋 Copy
                </button>
                <button className="btn btn-secondary btn-danger-text" type="button" tabIndex={-1} disabled={processing} onClick={() => void deleteVoucher()}>
                  🗑️ Delete
                </button>
                <button className="btn btn-secondary btn-danger-text" type="button" tabIndex={-1} disabled={processing} onClick={() => void cancelVoucher()}>
                  🚫 Cancel Vch
                </button>
              </>
            )}
            <button className="btn btn-primary inv-save" type="submit" disabled={processing} aria-keyshortcuts={SAVE_KEY_SHORTCUT}>
              {saveLabel} <SaveKeyHint />
            </button>
          </div>
        </div>
      </form>

      {dispatchOpen && (
        <DispatchDialog
          dispatch={dispatch}
          onDispatch={(change) => setDispatch((current) => ({ ...current, ...change }))}
          party={party}
          outward={outward}
          eInvoice={flags.enableEInvoice === true}
          ewayMode={ewayMode}
          onEwayMode={setEwayMode}
          eway={eway}
          onEway={(change) => setEway((current) => ({ ...current, ...change }))}
          manualNo={manualEwb.no}
          manualDate={manualEwb.date}
          onManual={(change) => setManualEwb((current) => ({ no: change.no ?? current.no, date: change.date ?? current.date }))}
          irn={irn}
          distanceBusy={distanceBusy}
          onCalcDistance={() => void calculateDistance(dispatch.destination_pincode)}
          onTransporterLeave={() => void lookupTransporter()}
          onOpenPortal={() => openExternal(EWAY_PORTAL_ADDRESS)}
          onClose={() => setDispatchOpen(false)}
        />
      )}
      {orderDialog && (
        <PendingOrderDialog
          loading={orderDialog.loading}
          orders={orderDialog.orders}
          quotations={orderDialog.quotations}
          onChoose={(order) => void loadFromOrder(order)}
          onChooseQuotation={(quotation) => void loadFromQuotation(quotation)}
          onClose={() => setOrderDialog(null)}
        />
      )}
      {challanDialog && challanKind && (
        <ChallanDialog
          kind={challanKind}
          loading={challanDialog.loading}
          challans={challanDialog.challans}
          onChoose={(challan) => {
            setBilledChallan(challanChosen(challan));
            setChallanDialog(null);
          }}
          onClose={() => setChallanDialog(null)}
        />
      )}
      {opening && (
        <div className="inv-opening" role="status">
          <div className="inv-opening-card">
            <div className="inv-opening-icon">{icon}</div>
            <strong>Opening Voucher...</strong>
            <span className="muted">Loading data from database</span>
          </div>
        </div>
      )}
      {overlay && (
        <CreationOverlay
          kind={overlay}
          settings={flags}
          onDone={() => {
            setOverlay(null);
            void reloadMasters();
          }}
        />
      )}
    </main>
  );
}

