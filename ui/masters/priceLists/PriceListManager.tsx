import { useEffect, useMemo, useRef, useState } from 'react';
import { toIsoDate } from '../../frame/dates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { priceLevelNames } from '../../frame/settings';
import { FormField } from '../../frame/widgets/FormField';
import { openPrintWindow } from '../../frame/widgets/printWindow';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { runMasterSave } from '../kit/masterFlow';
import { MasterList } from '../kit/MasterList';
import { useMounted } from '../kit/useMasterRecords';
import '../masters.css';
import { loadPriceLevels, loadPriceList, savePriceList } from './priceListCalls';
import {
  offeredLevels,
  priceListPage,
  shownFigure,
  typedFigure,
  visiblePriceRows,
  type PositionedRow,
  type PriceRow,
} from './priceListRows';

const COLUMNS = [
  { header: '#', className: 'center' },
  { header: 'Item Name' },
  { header: 'Std Rate (₹)', className: 'num' },
  { header: 'New Rate (₹)', className: 'num' },
  { header: 'Disc (%)', className: 'num' },
];

function LockedView({ onSettings }: { onSettings(): void }) {
  return (
    <div className="empty-state locked-feature">
      <p className="locked-icon">🔒</p>
      <h2>Feature Disabled</h2>
      <p>Enable &quot;Price Levels&quot; from Settings to use this feature.</p>
      <button className="btn btn-primary" type="button" onClick={onSettings}>
        Go to Settings
      </button>
    </div>
  );
}

/** Custom rates and fixed discounts of each price level, valid from a date. */
export function PriceListManager({ setScreen, settings = {} }: ScreenModuleProps) {
  const enabled = settings.enablePriceLevel === true;
  return (
    <main className="screen" aria-label="PriceListManager">
      <ScreenHeader title="🏷️ Price List Manager" onBack={() => setScreen('Back')} />
      <div className="screen-body master-body">{enabled ? <PriceLists /> : <LockedView onSettings={() => setScreen('Settings')} />}</div>
    </main>
  );
}

function PriceLists() {
  const [levels, setLevels] = useState<string[]>(() => priceLevelNames());
  const [level, setLevel] = useState(() => levels[0] ?? '');
  const [applicableDate, setApplicableDate] = useState(() => toIsoDate(new Date()));
  const [rows, setRows] = useState<PriceRow[]>([]);
  const [search, setSearch] = useState('');
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const mounted = useMounted();
  const asked = useRef('');

  useEffect(() => {
    loadPriceLevels()
      .then((answer) => {
        if (!mounted.current || !answer.success || !Array.isArray(answer.data) || answer.data.length === 0) return;
        const names = (answer.data as { level_name?: unknown }[]).map((entry) => String(entry.level_name ?? '')).filter((name) => name !== '');
        const offered = offeredLevels(priceLevelNames(), names);
        setLevels(offered);
        setLevel((current) => (offered.includes(current) ? current : offered[0] ?? ''));
      })
      .catch((error: unknown) => console.warn('price levels could not be loaded', error));
  }, [mounted]);

  useEffect(() => {
    if (level === '') return;
    asked.current = level;
    setLoading(true);
    loadPriceList(level)
      .then((answer) => {
        if (!mounted.current || asked.current !== level) return;
        setRows(answer.success && Array.isArray(answer.data) ? (answer.data as PriceRow[]) : []);
        const date = typeof answer.body.applicable_date === 'string' ? answer.body.applicable_date.slice(0, 10) : '';
        if (answer.success && date !== '') setApplicableDate(date);
      })
      .catch(() => {
        if (mounted.current && asked.current === level) setRows([]);
      })
      .finally(() => {
        if (mounted.current && asked.current === level) setLoading(false);
      });
  }, [level, mounted]);

  const shown = useMemo(() => visiblePriceRows(rows, search), [rows, search]);
  const setFigure = (itemId: PriceRow['item_id'], field: 'custom_rate' | 'discount', typed: string) =>
    setRows((current) => current.map((row) => (row.item_id === itemId ? { ...row, [field]: typedFigure(typed) } : row)));

  const save = async () => {
    setSaving(true);
    await runMasterSave(() => savePriceList(level, applicableDate, rows), {
      announce: true,
      successText: () => `✅ ${level} Rates Saved Successfully!`,
      refusalPrefix: 'Error: ',
    });
    if (mounted.current) setSaving(false);
  };

  return (
    <section className="profile-form master-form" aria-label="Price lists">
      <div className="form-grid">
        <FormField label="Select Price Level">
          <select className="input" aria-label="Select Price Level" value={level} onChange={(event) => setLevel(event.target.value)}>
            {levels.map((name) => (
              <option key={name} value={name}>
                {name} List
              </option>
            ))}
          </select>
        </FormField>
        <FormField label="Applicable From">
          <input className="input" type="date" aria-label="Applicable From" value={applicableDate} onChange={(event) => setApplicableDate(event.target.value)} />
        </FormField>
      </div>
      <MasterList<PositionedRow>
        label="Price list"
        search={{ value: search, onChange: setSearch, label: 'Search price list', placeholder: 'Search Item, Rate...' }}
        columns={COLUMNS}
        rows={loading ? [] : shown}
        rowKey={({ row }) => String(row.item_id)}
        loading={loading}
        loadingText="⏳ Loading Items Data..."
        emptyText="No Items Found!"
        actions={false}
        openOnRowClick={false}
        cells={({ position, row }) => (
          <>
            <td className="center muted">{position}</td>
            <td>
              <span className="cell-main">{row.item_name}</span>
              <span className="cell-sub">{row.item_group}</span>
            </td>
            <td className="num">₹ {row.standard_rate ?? 0}</td>
            <td>
              <input
                className="input num-input"
                type="number"
                step="any"
                aria-label={`New Rate ${row.item_name ?? ''}`}
                value={shownFigure(row.custom_rate)}
                onChange={(event) => setFigure(row.item_id, 'custom_rate', event.target.value)}
              />
            </td>
            <td>
              <input
                className="input num-input"
                type="number"
                step="any"
                aria-label={`Disc ${row.item_name ?? ''}`}
                value={shownFigure(row.discount)}
                onChange={(event) => setFigure(row.item_id, 'discount', event.target.value)}
              />
            </td>
          </>
        )}
      />
      <div className="form-footer">
        <button className="btn btn-secondary" type="button" onClick={() => openPrintWindow(priceListPage(level, applicableDate, shown))}>
          🖨️ Print
        </button>
        <button className="btn btn-primary" type="button" disabled={loading || saving} onClick={() => void save()}>
          {saving ? '⏳ Saving...' : '💾 Save Rates'}
        </button>
      </div>
    </section>
  );
}
