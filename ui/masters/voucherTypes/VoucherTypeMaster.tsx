import { useState } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { runMasterDelete, runMasterSave } from '../kit/masterFlow';
import { MasterHeaderButtons } from '../kit/MasterHeaderButtons';
import { MasterList } from '../kit/MasterList';
import { useMasterRecords, useMasterView, useMounted } from '../kit/useMasterRecords';
import { activeCompanyId } from '../shared/masterCalls';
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

const COLUMNS = [{ header: 'Voucher Name' }, { header: 'Type of Voucher' }, { header: 'Numbering' }, { header: 'Print & WA' }];

/** The company's voucher types with their numbering rules and behaviour flags. */
export function VoucherTypeMaster({ setScreen }: ScreenModuleProps) {
  const { records, loading, refresh } = useMasterRecords<VoucherTypeRow>(loadVoucherTypes, 'voucher types');
  const { view, form, setForm, altering, formKey, openForm, showList } = useMasterView<VoucherTypeRow, VoucherTypeForm>(
    newVoucherTypeForm,
    openVoucherTypeRecord,
  );
  const [saving, setSaving] = useState(false);
  const mounted = useMounted();

  const setField = (field: string, value: unknown) => setForm((previous) => ({ ...previous, [field]: value }));

  const save = async () => {
    const refusal = missingMandatory(form);
    if (refusal) {
      browser.alert(refusal);
      return;
    }
    setSaving(true);
    const send = () => saveVoucherType(voucherTypeSaveBody(form, activeCompanyId()), altering ? form.id : null);
    if ((await runMasterSave(send, { announce: true })) === 'saved') {
      await refresh();
      if (mounted.current) showList();
    }
    if (mounted.current) setSaving(false);
  };

  const remove = async (record: VoucherTypeRow) => {
    const question = `Delete Voucher Type '${String(record.name ?? '')}'?`;
    if (await runMasterDelete(question, () => deleteVoucherType(record.id as number | string), { announce: true })) await refresh();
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
        <MasterHeaderButtons
          view={view}
          createLabel="+ Create Type"
          onCreate={() => openForm(null)}
          onList={showList}
          onExport={exportAll}
          onPrint={printAll}
        />
      </ScreenHeader>
      <div className="screen-body master-body">
        {view === 'list' ? (
          <MasterList
            label="Voucher type list"
            countLabel="Total Types:"
            columns={COLUMNS}
            rows={records}
            rowKey={(record, index) => String(record.id ?? `row-${index}`)}
            emptyText="No Voucher Types Found."
            onOpen={(record) => openForm(record)}
            editLabel="Edit"
            deleteLabel="Del"
            onDelete={(record) => void remove(record)}
            keyboardActive={true}
            cells={(record) => (
              <>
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
              </>
            )}
          />
        ) : (
          <VoucherTypeFormView
            key={formKey}
            form={form}
            altering={altering}
            busy={saving || loading}
            setField={setField}
            onSave={() => void save()}
            onCancel={showList}
          />
        )}
      </div>
    </main>
  );
}
