import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { readWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import { datePart, toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { isVoucherNumberReadOnly, proposeVoucherNumber, MANUAL, type NumberedVoucherType } from '../../frame/numbering';
import { SAVE_KEY_SHORTCUT, SaveKeyHint } from '../../frame/entry/SaveKeyHint';
import { useEntryScreen } from '../../frame/entry/useEntryScreen';
import { apiFetch } from '../../frame/request';
import { FormField } from '../../frame/widgets/FormField';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { Modal } from '../../frame/widgets/Modal';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { CreationOverlay } from '../../frame/entry/CreationOverlay';
import { defaultVoucherDate } from '../../frame/entry/voucherDate';
import {
  allocatedTotal,
  autoPromptBillAllocation,
  openBillAllocation,
  removeReference,
  REFERENCE_TYPES,
  savedReferences,
  type BillReference,
} from './billAllocation';
import { HOME_STATE, savedAmount, showsTaxBox, voucherTax } from './gst';
import { homeStateOf, type HomeState } from '../../frame/gstState';
import { isTradingKind, kindLayout, offersBillWise, sidesOf, voucherKind } from './kinds';
import { fieldLedgerId } from './ledgerPicker';
import { LedgerField } from './LedgerField';
import { missingField, saveRefusal, type MissingField } from './saveChecks';
import './accountingVoucher.css';

const SERVER = 'http://127.0.0.1:5000';
/** The inputs of the fields a save may find missing. */
const FIELD_IDS: Record<MissingField['field'], string> = { first: 'acc-first', second: 'acc-second', amount: 'acc-amount' };
const BASE_KINDS = ['Receipt', 'Payment', 'Contra', 'Journal', 'Credit Note', 'Debit Note'];

interface Ledger {
  ledger_id: number | string;
  ledger_name: string;
  group_name?: string | null;
  opening_balance?: number | string;
  balance_type?: string;
  gst_rate?: number | string | null;
  state?: string | null;
  gstin?: string | null;
  country?: string | null;
  registration_type?: string | null;
}

interface TypeRecord extends NumberedVoucherType {
  allow_zero_value?: string;
  allow_narration?: string;
  print_after_save?: string;
}

interface PendingBill {
  ref_no: string;
  pending: number | string;
}

function companyId(): string {
  return localStorage.getItem('active_company_id') || '1';
}

function todayIso(): string {
  return toIsoDate(new Date());
}

async function readBody(response: Response): Promise<Record<string, unknown> | null> {
  try {
    return (await response.json()) as Record<string, unknown>;
  } catch {
    return null;
  }
}

/** The six kinds always offered, by their records when present. */
function typeChoices(records: readonly TypeRecord[]): TypeRecord[] {
  const chosen = records.filter((r) => BASE_KINDS.includes(String(r.parent_type ?? '')) || BASE_KINDS.includes(String(r.name ?? '')));
  for (const kind of BASE_KINDS) {
    if (!records.some((r) => r.name === kind)) chosen.push({ name: kind, parent_type: kind });
  }
  return chosen;
}

export function AccountingVoucherEntry(props: ScreenModuleProps) {
  const { setScreen, setPrintData, settings, activeHub } = props;
  const defaultVchType = String((props as unknown as Record<string, unknown>).defaultVchType ?? 'Receipt') || 'Receipt';
  const editVchNo = useMemo(() => {
    const raw = props.editVchNo === null || props.editVchNo === undefined ? '' : String(props.editVchNo);
    return raw.replace(/undefined/g, '').trim();
  }, [props.editVchNo]);
  const period = useMemo(() => readWorkingPeriod(), []);

  const [typeName, setTypeName] = useState(defaultVchType);
  const [records, setRecords] = useState<TypeRecord[]>([]);
  const [ledgers, setLedgers] = useState<Ledger[]>([]);
  const [vchNo, setVchNo] = useState('');
  const [vchDate, setVchDate] = useState(() => defaultVoucherDate(todayIso(), period));
  const [firstId, setFirstId] = useState('');
  const [firstSearch, setFirstSearch] = useState('');
  const [secondId, setSecondId] = useState('');
  const [secondSearch, setSecondSearch] = useState('');
  const [amount, setAmount] = useState('');
  const [narration, setNarration] = useState('');
  const [postDated, setPostDated] = useState(false);
  const [optional, setOptional] = useState(false);
  const [refs, setRefs] = useState<BillReference[]>([]);
  const [pendingBills, setPendingBills] = useState<PendingBill[]>([]);
  const [copyMode, setCopyMode] = useState(false);
  const [busy, setBusy] = useState(false);
  const [opening, setOpening] = useState(editVchNo !== '');
  const [dialog, setDialog] = useState<'none' | 'bills' | 'create'>('none');
  const [loadedIds, setLoadedIds] = useState<{ first: string; second: string } | null>(null);
  const [modeMenuOpen, setModeMenuOpen] = useState(false);
  const [home, setHome] = useState<HomeState>(HOME_STATE);
  const saving = useRef(false);
  const form = useRef<HTMLFormElement>(null);
  const root = useRef<HTMLElement>(null);
  // The save button and Ctrl+Enter both let the browser ask for both accounts and the amount first.
  const submitRef = useRef<() => void>(() => undefined);
  const entry = useEntryScreen({ rootRef: root, startKey: `${defaultVchType}|${editVchNo}`, onSave: () => submitRef.current(), paused: dialog !== 'none' });

  const record = useMemo(() => records.find((r) => r.name === typeName) ?? null, [records, typeName]);
  const kind = voucherKind(typeName, record);
  const layout = kindLayout(kind);
  // The ledger each account field stands for: chosen from its list, or its
  // whole name typed. Other text names nothing and the voucher is not sent.
  const firstKey = fieldLedgerId(ledgers, layout.first.list, firstId, firstSearch);
  const secondKey = fieldLedgerId(ledgers, layout.second.list, secondId, secondSearch);
  const first = ledgers.find((l) => String(l.ledger_id) === firstKey);
  const second = ledgers.find((l) => String(l.ledger_id) === secondKey);
  const tax = voucherTax(amount, second?.gst_rate, first, home);
  const altering = editVchNo !== '' && !copyMode;

  const loadLedgers = useCallback(async () => {
    try {
      const body = await readBody(await apiFetch(`${SERVER}/api/ledgers/all/${companyId()}`));
      setLedgers(body?.success === true && Array.isArray(body.data) ? (body.data as Ledger[]) : []);
    } catch {
      setLedgers([]);
    }
  }, []);

  const propose = useCallback(
    async (name: string, all: readonly TypeRecord[], date: string) => {
      const rec = all.find((r) => r.name === name) ?? null;
      if ((rec?.numbering_method ?? '') === MANUAL) return;
      const number = await proposeVoucherNumber({
        voucherType: rec ?? { name, parent_type: name },
        date,
        companyId: companyId(),
      });
      setVchNo(number);
    },
    [],
  );

  // The company's own state decides local supply, as the server posts it;
  // until its profile arrives the fallback stands.
  useEffect(() => {
    let live = true;
    apiFetch(`${SERVER}/api/company/${companyId()}`)
      .then(readBody)
      .then((body) => {
        if (live && body?.success === true && body.data && typeof body.data === 'object') {
          setHome(homeStateOf(body.data as { gstin?: unknown; state?: unknown }));
        }
      })
      .catch((error: unknown) => console.error('Company profile could not be loaded:', error));
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    void loadLedgers();
    void (async () => {
      let all: TypeRecord[] = [];
      try {
        const body = await readBody(await apiFetch(`${SERVER}/api/voucher-types/all/${companyId()}`));
        if (body?.success === true && Array.isArray(body.data)) all = body.data as TypeRecord[];
      } catch {
        all = [];
      }
      if (!live) return;
      setRecords(all);
      if (editVchNo === '') {
        const rec = all.find((r) => r.name === defaultVchType);
        setNarration(String(rec?.default_terms ?? ''));
        await propose(defaultVchType, all, defaultVoucherDate(todayIso(), period));
      }
    })();
    return () => {
      live = false;
    };
  }, [defaultVchType, editVchNo, loadLedgers, period, propose]);

  // An opened voucher: its own values stand, whatever arrives later.
  useEffect(() => {
    if (editVchNo === '') return;
    let live = true;
    void (async () => {
      try {
        const body = await readBody(
          await apiFetch(`${SERVER}/api/vouchers/${encodeURIComponent(editVchNo)}?type=${encodeURIComponent(defaultVchType)}`),
        );
        const v = body?.success === true ? (body.data as Record<string, unknown> | undefined) : undefined;
        if (live && v) {
          const number = v.vch_no === undefined || v.vch_no === null || String(v.vch_no).includes('undefined') ? `VCH-${String(v.voucher_id)}` : String(v.vch_no);
          setVchNo(number);
          setVchDate(datePart(String(v.vch_date ?? '')));
          setTypeName(String(v.vch_type ?? defaultVchType));
          // The amount before tax: an item-less sale's total already holds
          // its GST, which the screen adds again from the amount.
          setAmount(String(v.taxable_amount ?? v.total_amount ?? ''));
          setRefs(savedReferences(v.bill_references));
          setNarration(String(v.narration ?? ''));
          setOptional(v.is_optional === 1 || v.is_optional === true);
          setPostDated(v.is_post_dated === 1 || v.is_post_dated === true);
          const ids = { first: String(v.secondary_ledger_id ?? ''), second: String(v.ledger_id ?? '') };
          setFirstId(ids.first);
          setSecondId(ids.second);
          setLoadedIds(ids);
        }
      } catch {
        // The form stays empty; the overlay goes all the same.
      } finally {
        if (live) setOpening(false);
      }
    })();
    return () => {
      live = false;
    };
  }, [editVchNo, defaultVchType]);

  // The screen opens on its first field to fill: the first account.
  useEffect(() => {
    document.getElementById(FIELD_IDS.first)?.focus();
  }, [defaultVchType, editVchNo]);

  // Names of an opened voucher's accounts, once both it and the ledgers are here.
  useEffect(() => {
    if (!loadedIds || ledgers.length === 0) return;
    const name = (id: string) => ledgers.find((l) => String(l.ledger_id) === id)?.ledger_name ?? '';
    setFirstSearch(name(loadedIds.first));
    setSecondSearch(name(loadedIds.second));
    setLoadedIds(null);
  }, [loadedIds, ledgers]);

  const applyType = (name: string, all: readonly TypeRecord[], date: string, proposeNumber: boolean) => {
    setTypeName(name);
    setNarration(String(all.find((r) => r.name === name)?.default_terms ?? ''));
    if (proposeNumber) void propose(name, all, date);
  };

  const loadPendingBills = async (ledgerId: string) => {
    try {
      const body = await readBody(await apiFetch(`${SERVER}/api/ledgers/pending-bills/${encodeURIComponent(ledgerId)}`));
      setPendingBills(body?.success === true && Array.isArray(body.data) ? (body.data as PendingBill[]) : []);
    } catch {
      setPendingBills([]);
    }
  };

  const onBillButton = async () => {
    const outcome = openBillAllocation(amount, secondKey, refs);
    if (!outcome.open) {
      window.alert(outcome.message);
      return;
    }
    await loadPendingBills(secondKey);
    setRefs(outcome.refs);
    setDialog('bills');
  };

  const afterAmount = async () => {
    if (!autoPromptBillAllocation(amount, secondKey, ledgers, refs)) return;
    await loadPendingBills(secondKey);
    setRefs([{ type: 'Agst Ref', ref_no: '', amount }]);
    setDialog('bills');
  };

  const resetForNext = async () => {
    setFirstId('');
    setFirstSearch('');
    setSecondId('');
    setSecondSearch('');
    setAmount('');
    setRefs([]);
    setPostDated(false);
    setOptional(false);
    setNarration(String(record?.default_terms ?? ''));
    await propose(typeName, records, vchDate);
  };

  // A field the voucher cannot go without: say which, offer to create a
  // ledger whose name was typed, and put the cursor there.
  const refuseMissing = (missing: MissingField) => {
    if (missing.unknownLedger !== '') {
      if (window.confirm(`${missing.message}\n\nCreate a new ledger now?`)) {
        setDialog('create');
        return;
      }
    } else {
      window.alert(missing.message);
    }
    document.getElementById(FIELD_IDS[missing.field])?.focus();
  };

  const save = async () => {
    if (saving.current) return;
    const fields = {
      first: { label: layout.first.label, id: firstKey, typed: firstSearch },
      second: { label: layout.second.label, id: secondKey, typed: secondSearch },
      amountText: amount,
    };
    const refusal = saveRefusal({
      ...fields,
      typeName,
      typeRecord: record,
      smartHubs: Boolean((settings as Record<string, unknown> | undefined)?.enableSmartHubs),
      activeHubId: activeHub?.hub_id,
    });
    if (refusal) {
      const missing = missingField(fields);
      if (missing?.message !== refusal) window.alert(refusal);
      else refuseMissing(missing);
      return;
    }
    const sides = sidesOf(kind, firstKey, secondKey);
    const body = {
      company_id: Number(companyId()),
      hub_id: activeHub?.hub_id ?? 1,
      voucher_date: vchDate || todayIso(),
      voucher_type: typeName,
      vch_no: vchNo,
      debit_ledger_id: sides.debit,
      credit_ledger_id: sides.credit,
      amount: savedAmount(kind, tax),
      taxable_amount: tax.taxable,
      cgst_amount: tax.cgst,
      sgst_amount: tax.sgst,
      igst_amount: tax.igst,
      gst_rate: tax.rate,
      narration,
      bill_references: refs,
      is_optional: optional,
      is_post_dated: postDated,
    };
    saving.current = true;
    setBusy(true);
    try {
      const address = altering ? `${SERVER}/api/vouchers/universal/${encodeURIComponent(editVchNo)}` : `${SERVER}/api/voucher/universal`;
      const answer = await readBody(
        await apiFetch(address, {
          method: altering ? 'PUT' : 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(body),
        }),
      );
      if (answer?.success === true) {
        entry.markClean();
        const word = altering ? 'Updated' : 'Saved';
        if (record?.print_after_save === 'Yes') {
          window.alert(`✅ ${typeName} ${word} Successfully!\nOpening Print...`);
          setScreen('Registers');
        } else {
          window.alert(`✅ ${typeName} ${word} Successfully!`);
          if (altering) setScreen('Back');
          else if (editVchNo === '') await resetForNext();
        }
      } else {
        window.alert(String(answer?.message ?? ''));
      }
    } catch {
      window.alert('Server Error!');
    } finally {
      saving.current = false;
      setBusy(false);
    }
  };

  const print = async () => {
    setBusy(true);
    try {
      const answer = await readBody(
        await apiFetch(`${SERVER}/api/invoice/print/${encodeURIComponent(vchNo)}?type=${encodeURIComponent(typeName)}`),
      );
      if (answer?.success === true && answer.invoice) {
        let items: Record<string, unknown>[] = [];
        if (typeof answer.items === 'string') {
          try {
            items = JSON.parse(answer.items) as Record<string, unknown>[];
          } catch {
            items = [];
          }
        } else if (Array.isArray(answer.items)) items = answer.items as Record<string, unknown>[];
        setPrintData?.({ invoice: answer.invoice as Record<string, unknown>, items });
        setScreen('InvoicePrint', vchNo);
      } else {
        window.alert(`❌ Error: ${String(answer?.message ?? '')}`);
      }
    } catch {
      window.alert('❌ Server Error while fetching Print Data!');
    } finally {
      setBusy(false);
    }
  };

  const copy = () => {
    if (!window.confirm('Do you want to duplicate (copy) this voucher?\nIt will create a NEW entry with these same details.')) return;
    const date = defaultVoucherDate(todayIso(), period);
    setCopyMode(true);
    setVchDate(date);
    // A copy settles no bill of the original's; its own allocation starts afresh.
    setRefs([]);
    applyType(typeName, records, date, true);
    window.alert('📋 Voucher Copied!\nNow you can edit amounts and save it as a NEW Voucher.');
  };

  const remove = async () => {
    if (!window.confirm(`⚠️ WARNING: Are you sure you want to PERMANENTLY DELETE Voucher No: ${vchNo}?\nThis action cannot be undone!`)) return;
    setBusy(true);
    try {
      const answer = await readBody(
        await apiFetch(
          `${SERVER}/api/vouchers/${encodeURIComponent(vchNo)}?type=${encodeURIComponent(typeName)}&company_id=${companyId()}`,
          { method: 'DELETE' },
        ),
      );
      if (answer?.success === true) {
        window.alert('🗑️ Voucher Deleted Successfully!');
        entry.markClean();
        setScreen('Dashboard');
      } else window.alert(`❌ Delete Failed: ${String(answer?.message ?? '')}`);
    } catch {
      window.alert('❌ Server Connection Error!');
    } finally {
      setBusy(false);
    }
  };

  const cancelVoucher = async () => {
    if (
      !window.confirm(
        `⚠️ WARNING: Are you sure you want to CANCEL Voucher No: ${vchNo}?\n\nThis will keep the voucher number in the register but make its amount ZERO and reverse stock.`,
      )
    )
      return;
    setBusy(true);
    try {
      const answer = await readBody(
        await apiFetch(`${SERVER}/api/vouchers/cancel`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ vch_no: vchNo, vch_type: typeName, company_id: Number(companyId()) }),
        }),
      );
      if (answer?.success === true) {
        window.alert(`🚫 ${String(answer.message ?? '')}`);
        entry.markClean();
        setScreen('Dashboard');
      } else window.alert(`❌ Cancel Failed: ${String(answer?.message ?? '')}`);
    } catch {
      window.alert('❌ Server Connection Error!');
    } finally {
      setBusy(false);
    }
  };

  submitRef.current = () => {
    if (form.current?.reportValidity() === false) return;
    void save();
  };

  const choices = typeChoices(records);
  const showChoices = choices.some((c) => c.name === typeName) ? choices : [{ name: typeName, parent_type: typeName }, ...choices];

  return (
    <main ref={root} className="screen acc-voucher" aria-label={props.screenName}>
      <ScreenHeader title="📝 Accounting Voucher" onBack={() => setScreen('Back')}>
        {isTradingKind(kind) && (
          <div className="acc-mode">
            <span className="field-label">Accounting Mode</span>
            <button type="button" className="btn btn-secondary btn-small" tabIndex={-1} onClick={() => setModeMenuOpen((o) => !o)}>
              🔄 Change Mode
            </button>
            {modeMenuOpen && (
              <div className="acc-mode-menu" role="menu" aria-label="Select Mode (Ctrl+H)">
                <div className="acc-mode-title">Select Mode (Ctrl+H)</div>
                <button
                  type="button"
                  role="menuitem"
                  onClick={() => {
                    setModeMenuOpen(false);
                    setScreen(kind === 'Sales' ? 'Sales' : 'Purchase');
                  }}
                >
                  📦 Item Invoice
                </button>
                <button
                  type="button"
                  role="menuitem"
                  onClick={() => {
                    setModeMenuOpen(false);
                    setScreen(kind === 'Sales' ? 'AccountingSales' : 'AccountingPurchase');
                  }}
                >
                  🧾 Accounting Invoice
                </button>
              </div>
            )}
          </div>
        )}
      </ScreenHeader>
      {opening && (
        <div className="acc-opening">
          <div className="acc-opening-box" role="status">
            <span className="acc-opening-icon">💸</span> Opening Voucher...
          </div>
        </div>
      )}
      <form ref={form} className="screen-body acc-body" aria-label="Accounting Voucher" onSubmit={(e) => e.preventDefault()}>
        <section className="acc-card acc-head">
          <FormField label="Voucher Type">
            <select
              id="acc-type"
              className="input"
              value={typeName}
              onChange={(e) => applyType(e.target.value, records, vchDate, !altering)}
            >
              {showChoices.map((c) => (
                <option key={String(c.name)} value={String(c.name)}>
                  {String(c.name)}
                </option>
              ))}
            </select>
          </FormField>
          <FormField label="Voucher No.">
            <input
              id="acc-no"
              className="input"
              value={vchNo}
              readOnly={altering || isVoucherNumberReadOnly(record)}
              onChange={(e) => setVchNo(e.target.value)}
            />
          </FormField>
          <FormField label="Date">
            <input
              id="acc-date"
              className="input"
              type="date"
              min={period.from}
              max={period.to}
              value={vchDate}
              onChange={(e) => {
                setVchDate(e.target.value);
                if (!altering) void propose(typeName, records, e.target.value);
              }}
            />
          </FormField>
        </section>
        <section className="acc-card acc-accounts">
          <LedgerField
            label={layout.first.label}
            placeholder={`Search & Select ${layout.first.label}...`}
            ledgers={ledgers}
            list={layout.first.list}
            search={firstSearch}
            onSearch={(t) => {
              setFirstSearch(t);
              setFirstId('');
            }}
            onChoose={(l) => {
              setFirstId(String(l.ledger_id));
              setFirstSearch(l.ledger_name);
            }}
            onCreate={() => setDialog('create')}
            testId="acc-first"
            unmatched={firstKey === '' && firstSearch.trim() !== ''}
          />
          <LedgerField
            label={layout.second.label}
            placeholder={`Start typing to search ${layout.second.label}...`}
            ledgers={ledgers}
            list={layout.second.list}
            search={secondSearch}
            onSearch={(t) => {
              setSecondSearch(t);
              setSecondId('');
            }}
            onChoose={(l) => {
              setSecondId(String(l.ledger_id));
              setSecondSearch(l.ledger_name);
            }}
            onCreate={() => setDialog('create')}
            testId="acc-second"
            unmatched={secondKey === '' && secondSearch.trim() !== ''}
          />
        </section>
        <section className="acc-card acc-money">
          <div className="acc-amount-row">
            <FormField label="Amount (₹)">
              <NumberInput
                id="acc-amount"
                className="input acc-amount"
                required
                placeholder="0.00"
                value={amount}
                onValue={(text) => {
                  setAmount(text);
                  setRefs([]);
                }}
                onBlur={() => void afterAmount()}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault();
                    void afterAmount();
                  }
                }}
              />
            </FormField>
            {offersBillWise(kind, typeName) && (
              <button type="button" className="btn btn-secondary acc-billwise" onClick={() => void onBillButton()}>
                🔗 Adjust Bill-wise Details
                {refs.length > 0 && <span className="acc-ref-count">{refs.length}</span>}
              </button>
            )}
          </div>
          {showsTaxBox(kind, tax) && (
            <div className="acc-gst" role="group" aria-label="GST">
              <div className="acc-gst-title">Auto GST ({tax.rate}%)</div>
              {tax.intraState ? (
                <>
                  <div className="acc-gst-line">
                    <span>CGST ({tax.rate / 2}%)</span> <span>₹ {tax.cgst.toFixed(2)}</span>
                  </div>
                  <div className="acc-gst-line">
                    <span>SGST ({tax.rate / 2}%)</span> <span>₹ {tax.sgst.toFixed(2)}</span>
                  </div>
                </>
              ) : (
                <div className="acc-gst-line">
                  <span>IGST ({tax.rate}%)</span> <span>₹ {tax.igst.toFixed(2)}</span>
                </div>
              )}
              <div className="acc-gst-line acc-grand">
                <span>Grand Total</span> <span>₹ {tax.grandTotal.toFixed(2)}</span>
              </div>
            </div>
          )}
        </section>
        <section className="acc-card acc-notes">
          <FormField label="Narration">
            <textarea
              id="acc-narration"
              className="input textarea"
              placeholder="Remarks / Cheque No. / Details..."
              readOnly={record?.allow_narration === 'No'}
              value={narration}
              onChange={(e) => setNarration(e.target.value)}
            />
          </FormField>
          <div className="acc-flags">
            <label className="acc-flag">
              <input type="checkbox" checked={postDated} onChange={(e) => setPostDated(e.target.checked)} /> 📅 Post-Dated (PDC)
            </label>
            <label className="acc-flag">
              <input type="checkbox" checked={optional} onChange={(e) => setOptional(e.target.checked)} /> 👻 Optional (Draft)
            </label>
          </div>
        </section>
        <div className="acc-actions">
          {editVchNo !== '' && (
            <>
              <button type="button" className="btn btn-secondary" disabled={busy} onClick={() => void print()}>
                🖨️ Print
              </button>
              <button type="button" className="btn btn-secondary" disabled={busy} onClick={copy}>
                📋 Copy
              </button>
              <button type="button" className="btn btn-danger" disabled={busy} onClick={() => void remove()}>
                🗑️ Delete
              </button>
              <button type="button" className="btn btn-danger" disabled={busy} onClick={() => void cancelVoucher()}>
                🚫 Cancel Vch
              </button>
            </>
          )}
          <span className="acc-actions-gap" />
          <button type="button" className="btn btn-secondary" onClick={() => setScreen('Back')}>
            Cancel / Esc
          </button>
          <button type="button" className="btn btn-primary" disabled={busy} aria-keyshortcuts={SAVE_KEY_SHORTCUT} onClick={() => submitRef.current()}>
            {busy ? '⏳ Saving...' : altering ? '💾 Update' : '💾 Save'} <SaveKeyHint />
          </button>
        </div>
      </form>
      {dialog === 'bills' && (
        <Modal label="Bill-wise Allocation" onClose={() => setDialog('none')} wide>
          <div className="acc-bills-dialog">
            <h2 className="modal-title">Bill-wise Allocation</h2>
            <table className="data-table acc-bills">
              <colgroup>
                <col className="acc-col-type" />
                <col />
                <col className="acc-col-amount" />
                <col className="acc-col-remove" />
              </colgroup>
              <thead>
                <tr>
                  <th>Type of Ref</th>
                  <th>Name / Bill No.</th>
                  <th className="num">Amount (₹)</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {refs.map((r, i) => {
                  const update = (change: Partial<BillReference>) => setRefs(refs.map((x, j) => (j === i ? { ...x, ...change } : x)));
                  return (
                    <tr key={i}>
                      <td>
                        <select className="input" aria-label="Type of Ref" value={r.type} onChange={(e) => update({ type: e.target.value, ref_no: '' })}>
                          {REFERENCE_TYPES.map((t) => (
                            <option key={t}>{t}</option>
                          ))}
                        </select>
                      </td>
                      <td>
                        {r.type === 'Agst Ref' ? (
                          <select className="input" aria-label="Name / Bill No." value={r.ref_no} onChange={(e) => update({ ref_no: e.target.value })}>
                            <option value="">-- Select Pending Bill --</option>
                            {pendingBills.map((b) => (
                              <option key={b.ref_no} value={b.ref_no}>
                                {b.ref_no} (Pending: ₹{formatIndianAmount(b.pending)})
                              </option>
                            ))}
                          </select>
                        ) : (
                          <input
                            className="input"
                            aria-label="Name / Bill No."
                            placeholder="Type Reference..."
                            value={r.ref_no}
                            onChange={(e) => update({ ref_no: e.target.value })}
                          />
                        )}
                      </td>
                      <td>
                        <NumberInput
                          className="input acc-amount"
                          aria-label="Amount (₹)"
                          value={r.amount}
                          onValue={(text) => update({ amount: text })}
                        />
                      </td>
                      <td className="center">
                        <button
                          type="button"
                          className="btn btn-icon"
                          title="Remove this reference"
                          onClick={() => setRefs(removeReference(refs, i, amount))}
                        >
                          ❌
                        </button>
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
            <button type="button" className="btn btn-secondary btn-small" onClick={() => setRefs([...refs, { type: 'Agst Ref', ref_no: '', amount: '' }])}>
              + Add Another Ref
            </button>
            <div className="acc-bills-foot">
              <span>Total Allocated</span> <strong>₹ {formatIndianAmount(allocatedTotal(refs))}</strong>
            </div>
            <div className="modal-actions">
              <button type="button" className="btn btn-primary" onClick={() => setDialog('none')}>
                Done ✓
              </button>
            </div>
          </div>
        </Modal>
      )}
      {dialog === 'create' && (
        <CreationOverlay
          kind="ledger"
          settings={settings ?? ({} as never)}
          onDone={() => {
            setDialog('none');
            void loadLedgers();
          }}
        />
      )}
    </main>
  );
}
