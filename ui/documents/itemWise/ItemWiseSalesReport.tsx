import { useCallback, useEffect, useMemo, useState } from 'react';
import { formatDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { amountText } from '../../frame/reports/reportFormat';
import { ReportScreenFrame } from '../../frame/reports/ReportScreenFrame';
import { useLatestRequest, useReportScreen } from '../../frame/reports/useReportScreen';
import { VirtualTable } from '../../frame/reports/VirtualTable';
import { csvFileName, saveTextFile } from '../../frame/widgets/csvDownload';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { fetchItemWiseSales, saveSalesLine } from './itemWiseCalls';
import {
  editedRecord,
  editRecordOf,
  fieldOf,
  ITEM_WISE_CSV_NAME,
  itemWiseCsv,
  itemWiseTotals,
  numberOf,
  rowGstRate,
  type EditField,
  type SalesRow,
} from './itemWiseModel';
import './itemWise.css';

type NumberField = 'qty' | 'rate' | 'discount';

interface Editing {
  index: number;
  record: SalesRow;
  texts: Record<NumberField, string>;
}

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

function discountText(value: unknown): string {
  const amount = numberOf(value);
  return amount > 0 ? `-${amountText(amount)}` : '-';
}

function rowKeyOf(row: SalesRow, index: number): string {
  return `${text(row.unique_id) || text(fieldOf(row, 'billNo'))}|${text(row.line_no) || index}`;
}

/** Every item line of the range's sales with its GST, corrected in place when a figure was typed wrong. */
export function ItemWiseSalesReport({ setScreen, fromDate, toDate }: ScreenModuleProps) {
  const [range, setRange] = useState({ from: fromDate ?? '', to: toDate ?? '' });
  const [rows, setRows] = useState<SalesRow[]>([]);
  const [loading, setLoading] = useState(false);
  const [editing, setEditing] = useState<Editing | null>(null);
  const requests = useLatestRequest();

  const load = useCallback(
    async (from: string, to: string) => {
      const ticket = requests.next();
      setLoading(true);
      try {
        const answer = await fetchItemWiseSales(from, to);
        if (!requests.isLatest(ticket)) return;
        if (answer.success) setRows(Array.isArray(answer.data) ? (answer.data as SalesRow[]) : []);
        else window.alert(answer.message);
      } catch {
        if (requests.isLatest(ticket)) window.alert('❌ Server Connection Error!');
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests],
  );

  useEffect(() => {
    void load(range.from, range.to);
  }, [load, range]);

  const report = useReportScreen({
    lines: rows,
    rowId: (row) => rowKeyOf(row, 0),
    linesActive: !loading && editing === null,
    onOpen: () => {},
  });
  const totals = useMemo(() => itemWiseTotals(rows), [rows]);

  const startEdit = (index: number, row: SalesRow) => {
    const record = editRecordOf(row);
    setEditing({
      index,
      record,
      texts: { qty: text(record.qty), rate: text(fieldOf(record, 'rate') ?? 0), discount: text(fieldOf(record, 'discount') ?? 0) },
    });
  };

  const change = (field: EditField, value: string) => {
    setEditing((current) =>
      current && {
        ...current,
        record: editedRecord(current.record, field, value),
        texts: field === 'date' || field === 'bill_no' ? current.texts : { ...current.texts, [field]: value },
      },
    );
  };

  const save = async () => {
    if (!editing) return;
    setLoading(true);
    try {
      const answer = await saveSalesLine(text(fieldOf(rows[editing.index] ?? {}, 'billNo')), editing.record);
      if (answer.success) {
        window.alert('✅ डेटा अपडेट हो गया है!');
        setEditing(null);
        await load(range.from, range.to);
      } else {
        window.alert(`❌ सर्वर एरर: ${answer.message}`);
      }
    } catch {
      window.alert('❌ सर्वर से संपर्क नहीं हो सका!');
    } finally {
      setLoading(false);
    }
  };

  const exportCsv = () => {
    if (rows.length === 0) {
      window.alert('Export karne ke liye koi data nahi hai!');
      return;
    }
    saveTextFile(csvFileName(ITEM_WISE_CSV_NAME), itemWiseCsv(rows));
  };

  const openBill = (row: SalesRow) => {
    const reference = text(row.unique_id) || text(fieldOf(row, 'billNo'));
    if (reference !== '') setScreen('Sales', reference);
  };

  return (
    <ReportScreenFrame
      name="ItemWiseSalesReport"
      title="📊 Item-wise Detailed Sales Register (GST Assessment)"
      onBack={() => setScreen('Back')}
      onExport={exportCsv}
      exportLabel="📊 Export Excel"
      printLabel="🖨️ Print Report"
      fullScreen={report.fullScreen}
      setFullScreen={report.setFullScreen}
      actions={
        <span className="item-wise-range">
          <input
            className="input"
            type="date"
            aria-label="From date"
            value={range.from}
            onChange={(event) => setRange((previous) => ({ ...previous, from: event.target.value }))}
          />
          <span>TO</span>
          <input
            className="input"
            type="date"
            aria-label="To date"
            value={range.to}
            onChange={(event) => setRange((previous) => ({ ...previous, to: event.target.value }))}
          />
        </span>
      }
    >
      <VirtualTable
        label="Item-wise sales"
        className="item-wise-table"
        handle={report.table}
        rows={loading && rows.length === 0 ? [] : rows}
        columns={12}
        renderAll={report.printing}
        rowKey={rowKeyOf}
        head={
          <tr>
            <th>Date</th>
            <th>Bill No.</th>
            <th>GSTIN</th>
            <th>Party Name</th>
            <th>Item Name</th>
            <th className="num">Qty</th>
            <th className="num">Rate</th>
            <th className="num">Discount</th>
            <th className="num">Basic Amt</th>
            <th className="num">GST %</th>
            <th className="num">GST Amt</th>
            <th className="num">Total Amount</th>
          </tr>
        }
        placeholder={
          <tr>
            <td className="report-status" colSpan={12}>
              {loading ? 'Assembling Data for GST Assessment...' : 'No sales entries found for this period.'}
            </td>
          </tr>
        }
        renderRow={(row, index, place) => {
          const edit = editing?.index === index ? editing : null;
          const { ref, ...position } = place;
          return (
            <tr key={rowKeyOf(row, index)} ref={ref} {...position} className={`data-row${edit ? ' is-editing' : ''}`}>
              <td className="mono">
                {edit ? (
                  <input className="input" type="date" aria-label="Date" value={text(edit.record.date)} onChange={(event) => change('date', event.target.value)} />
                ) : (
                  formatDate(fieldOf(row, 'date'))
                )}
              </td>
              <td className="mono">
                {edit ? (
                  <input className="input" aria-label="Bill No." value={text(edit.record.bill_no)} onChange={(event) => change('bill_no', event.target.value)} />
                ) : (
                  <button className="row-link" type="button" onClick={() => openBill(row)}>
                    {text(fieldOf(row, 'billNo'))}
                  </button>
                )}
              </td>
              <td className="mono">{text(fieldOf(row, 'gstin')) || 'URD'}</td>
              <td>{text(fieldOf(row, 'party')) || 'Cash Party'}</td>
              <td className="cell-main">{text(fieldOf(row, 'item'))}</td>
              <td className="num">
                {edit ? <NumberInput className="input" aria-label="Qty" value={edit.texts.qty} onValue={(value) => change('qty', value)} /> : text(fieldOf(row, 'qty') ?? 0)}
              </td>
              <td className="num">
                {edit ? <NumberInput className="input" aria-label="Rate" value={edit.texts.rate} onValue={(value) => change('rate', value)} /> : amountText(fieldOf(row, 'rate'))}
              </td>
              <td className="num">
                {edit ? (
                  <NumberInput className="input" aria-label="Discount" value={edit.texts.discount} onValue={(value) => change('discount', value)} />
                ) : (
                  discountText(fieldOf(row, 'discount'))
                )}
              </td>
              <td className="num">{amountText(edit ? edit.record.basic_amount : fieldOf(row, 'basic'))}</td>
              <td className="num">{`${rowGstRate(row)}%`}</td>
              <td className="num">{amountText(fieldOf(row, 'gst'))}</td>
              <td className="num">
                {edit ? (
                  <span className="item-wise-actions no-print">
                    {amountText(edit.record.total_amount)}
                    <button className="btn btn-primary btn-small" type="button" aria-label="Save line" disabled={loading} onClick={() => void save()}>
                      💾
                    </button>
                    <button className="btn btn-secondary btn-small" type="button" aria-label="Cancel edit" onClick={() => setEditing(null)}>
                      ✕
                    </button>
                  </span>
                ) : (
                  <span className="item-wise-actions">
                    {amountText(fieldOf(row, 'total'))}
                    <button className="btn btn-secondary btn-small no-print" type="button" onClick={() => startEdit(index, row)}>
                      ✍️ Edit
                    </button>
                  </span>
                )}
              </td>
            </tr>
          );
        }}
        foot={
          <tr>
            <td colSpan={5}>Grand Total:</td>
            <td className="num">{totals.qty.toFixed(2)}</td>
            <td />
            <td className="num">{totals.discount > 0 ? `-${amountText(totals.discount)}` : '-'}</td>
            <td className="num">{`₹ ${amountText(totals.basic)}`}</td>
            <td />
            <td className="num">{`₹ ${amountText(totals.gst)}`}</td>
            <td className="num">{`₹ ${amountText(totals.total)}`}</td>
          </tr>
        }
      />
    </ReportScreenFrame>
  );
}
