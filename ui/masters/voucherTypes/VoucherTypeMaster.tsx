import { useCallback, useEffect, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { activeCompanyId, listOf, SERVER_ERROR } from '../shared/masterCalls';
import '../masters.css';
import { deleteVoucherType, loadVoucherTypes, saveVoucherType } from './voucherTypeCalls';
import { exportVoucherTypes, printVoucherTypes } from './voucherTypeDirectory';
import { VoucherTypeFormView } from './VoucherTypeFormView';
import {
  missingMandatory,
  newVoucherTypeForm,
  openVoucherTypeRecord,
  voucherTypeSaveBody,
  type VoucherTypeForm,
} from './voucherTypeRecord';

type VoucherTypeRow = Record<string, unknown>;

function Flag({ label, value }: { label: string; value: unknown }) {
  return (
    <span className="cell-sub">
      {label} <span className={value === 'Yes' ? 'flag-yes' : ''}>{String(value ?? '')}</span>
    </span>
  );
}

/** The company's voucher types with their numbering rules and behaviour flags. */
export function VoucherTypeMaster({ setScreen }: ScreenModuleProps) {
  const [view, setView] = useState<'list' | 'form'>('list');
  const [records, setRecords] = useState<VoucherTypeRow[]>([]);
  const [form, setForm] = useState<VoucherTypeForm>(newVoucherTypeForm);
  const [altering, setAltering] = useState(false);
  const [formKey, setFormKey] = useState(0);
  const [busy, setBusy] = useState(false);

  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    setBusy(true);
    try {
      const loaded = listOf<VoucherTypeRow>(await loadVoucherTypes());
      if (loaded && mounted.current) setRecords(loaded);
    } catch (error) {
      console.warn('voucher types could not be loaded', error);
    } finally {
      if (mounted.current) setBusy(false);
    }
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  const openForm = (record: VoucherTypeRow | null) => {
    setForm(record ? openVoucherTypeRecord(record) : newVoucherTypeForm());
    setAltering(record !== null);
    setFormKey((key) => key + 1);
    setView('form');
  };

  const setField = (field: string, value: unknown) => setForm((previous) => ({ ...previous, [field]: value }));

  const save = async () => {
    const refusal = missingMandatory(form);
    if (refusal) {
      browser.alert(refusal);
      return;
    }
    setBusy(true);
    try {
      const answer = await saveVoucherType(voucherTypeSaveBody(form, activeCompanyId()), altering ? form.id : null);
      if (answer.success) {
        browser.alert(answer.message);
        await refresh();
        if (mounted.current) setView('list');
      } else {
        browser.alert(`❌ Error: ${answer.message}`);
      }
    } catch {
      browser.alert(SERVER_ERROR);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const remove = async (record: VoucherTypeRow) => {
    if (!browser.confirm(`Delete Voucher Type '${String(record.name ?? '')}'?`)) return;
    try {
      const answer = await deleteVoucherType(record.id as number | string);
      browser.alert(answer.message);
      if (answer.success) await refresh();
    } catch {
      browser.alert(SERVER_ERROR);
    }
  };

  const exportAll = () => {
    if (records.length === 0) {
      browser.alert('No Voucher Types to export!');
      return;
    }
    exportVoucherTypes(records);
  };

  const printAll = () => {
    if (records.length === 0) {
      browser.alert('No Voucher Types to print!');
      return;
    }
    printVoucherTypes(records);
  };

  return (
    <main className="screen" aria-label="VoucherTypeMaster">
      <ScreenHeader title="🧾 Voucher Type Master" onBack={() => setScreen('Back')}>
        {view === 'list' ? (
          <button className="btn btn-primary btn-small" type="button" onClick={() => openForm(null)}>
            + Create Type
          </button>
        ) : (
          <button className="btn btn-secondary btn-small" type="button" onClick={() => setView('list')}>
            🗂️ View List
          </button>
        )}
        <button className="btn btn-secondary btn-small" type="button" onClick={exportAll}>
          📊 Export Excel
        </button>
        <button className="btn btn-secondary btn-small" type="button" onClick={printAll}>
          🖨️ Print
        </button>
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <section aria-label="Voucher type list">
            <div className="toolbar">
              <h2 className="toolbar-title">
                Total Types: <span className="count-main">{records.length}</span>
              </h2>
            </div>
            <div className="table-wrap">
              <table className="data-table">
                <thead>
                  <tr>
                    <th>Voucher Name</th>
                    <th>Type of Voucher</th>
                    <th>Numbering</th>
                    <th>Print &amp; WA</th>
                    <th className="num">Action</th>
                  </tr>
                </thead>
                <tbody>
                  {records.length === 0 ? (
                    <tr>
                      <td className="empty-state" colSpan={5}>
                        No Voucher Types Found.
                      </td>
                    </tr>
                  ) : (
                    records.map((record, index) => (
                      <tr key={String(record.id ?? `row-${index}`)} className="data-row" onClick={() => openForm(record)}>
                        <td>
                          <span className="cell-main">{String(record.name ?? '')}</span>
                          <span className="cell-sub">{String(record.alias || '-')}</span>
                        </td>
                        <td>{String(record.parent_type ?? '')}</td>
                        <td>{String(record.numbering_method ?? '')}</td>
                        <td>
                          <Flag label="Print:" value={record.print_after_save} />
                          <Flag label="WA:" value={record.whatsapp_after_save} />
                        </td>
                        <td>
                          <div className="row-actions">
                            <button
                              className="btn btn-row"
                              type="button"
                              onClick={(event) => {
                                event.stopPropagation();
                                openForm(record);
                              }}
                            >
                              Edit
                            </button>
                            <button
                              className="btn btn-row btn-row-danger"
                              type="button"
                              onClick={(event) => {
                                event.stopPropagation();
                                void remove(record);
                              }}
                            >
                              Del
                            </button>
                          </div>
                        </td>
                      </tr>
                    ))
                  )}
                </tbody>
              </table>
            </div>
          </section>
        ) : (
          <VoucherTypeFormView
            key={formKey}
            form={form}
            altering={altering}
            busy={busy}
            setField={setField}
            onSave={() => void save()}
            onCancel={() => setView('list')}
          />
        )}
      </div>
    </main>
  );
}
