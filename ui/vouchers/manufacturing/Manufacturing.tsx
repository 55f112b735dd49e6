import { useEffect, useMemo, useRef, useState } from 'react';
import { browser } from '../../frame/browser';
import { readWorkingPeriod } from '../../frame/dashboard/workingPeriod';
import { formatDate, toIsoDate } from '../../frame/dates';
import { defaultVoucherDate } from '../../frame/entry/voucherDate';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { SERVER_ERROR } from '../../frame/serverCalls';
import { useF2DateShortcut } from '../../frame/useF2DateShortcut';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { loadItems, loadRecipe, saveProduction } from './manufacturingCalls';
import { componentLines, producedQuantity, productionFigures, type ItemRecord, type RecipeLine } from './productionCost';
import { downloadProduction, productionCsv } from './productionExport';
import './manufacturing.css';

export const NO_BOM_WARNING = '⚠️ No BOM (Recipe) is set for this item! Please create a recipe in the BOM Master first.';
export const ALL_BRANCHES_BLOCK =
  "🛑 Production Blocked!\n\nYou cannot do manufacturing in 'All Branches' view. Please select a Factory or Godown from the Top Bar.";

const rupees = (value: number) => `₹ ${formatIndianAmount(value)}`;

/**
 * A production run: the finished good and the quantity made come in, its
 * recipe times that quantity goes out. The screen costs the run at the
 * standard rates; the server books it at the components' cost.
 */
export function Manufacturing({ setScreen, settings = {}, activeHub }: ScreenModuleProps) {
  const period = useMemo(() => readWorkingPeriod(), []);
  const [date, setDate] = useState(() => defaultVoucherDate(toIsoDate(new Date()), period));
  const [items, setItems] = useState<ItemRecord[]>([]);
  const [finished, setFinished] = useState('');
  const [quantity, setQuantity] = useState('1');
  const [overheads, setOverheads] = useState('');
  const [recipe, setRecipe] = useState<RecipeLine[]>([]);
  const [busy, setBusy] = useState(false);
  const dateRef = useRef<HTMLInputElement | null>(null);
  useF2DateShortcut(dateRef);
  const chosenFor = useRef('');

  useEffect(() => {
    loadItems()
      .then((answer) => {
        if (answer.success && Array.isArray(answer.data)) setItems(answer.data as ItemRecord[]);
      })
      .catch((error: unknown) => console.warn('items could not be loaded', error));
  }, []);

  const choose = (itemId: string) => {
    setFinished(itemId);
    chosenFor.current = itemId;
    if (itemId === '') {
      setRecipe([]);
      return;
    }
    loadRecipe(itemId)
      .then((answer) => {
        if (chosenFor.current !== itemId) return;
        if (answer.success && Array.isArray(answer.data) && answer.data.length > 0) {
          setRecipe(answer.data as RecipeLine[]);
        } else {
          setRecipe([]);
          browser.alert(NO_BOM_WARNING);
        }
      })
      .catch((error: unknown) => console.warn('the recipe could not be loaded', error));
  };

  const lines = useMemo(() => componentLines(recipe, items, quantity), [recipe, items, quantity]);
  const figures = productionFigures(lines, quantity, overheads);
  const product = items.find((item) => String(item.item_id) === finished);
  const productUnit = product?.unit ? String(product.unit) : 'Nos';
  const showSize = settings.enableSizeAndCategory === true;

  const save = async () => {
    if (finished === '') return browser.alert('Please select an item to produce!');
    if (producedQuantity(quantity) <= 0) return browser.alert('Produce quantity must be greater than 0!');
    if (lines.length === 0) return browser.alert('Cannot produce item without a BOM (Recipe)!');
    if (settings.enableSmartHubs === true && activeHub?.hub_id === 'ALL') return browser.alert(ALL_BRANCHES_BLOCK);
    setBusy(true);
    try {
      const answer = await saveProduction({
        hub_id: activeHub?.hub_id ?? 1,
        vch_date: date,
        finished_item_id: finished,
        produced_qty: quantity,
        overheads: overheads === '' ? 0 : overheads,
        total_cost: figures.totalCost,
        cost_per_unit: figures.costPerUnit,
        consumed_items: lines,
      });
      if (answer.success) {
        browser.alert(answer.message);
        setScreen('Back');
      } else {
        browser.alert(`❌ Error: ${answer.message}`);
      }
    } catch {
      browser.alert(SERVER_ERROR);
    } finally {
      setBusy(false);
    }
  };

  const exportRun = () => {
    if (!product || lines.length === 0) return browser.alert('No data to export!');
    const name = String(product.item_name ?? '');
    downloadProduction(name, productionCsv({ date, itemName: name, quantity, unit: productUnit, lines, figures }));
  };

  return (
    <main className="screen mfg-screen" aria-label="Manufacturing">
      <ScreenHeader title="Manufacturing Journal" onBack={() => setScreen('Back')}>
        <label className="mfg-date">
          <span>Date:</span>
          <input
            ref={dateRef}
            className="input"
            type="date"
            aria-label="Date"
            min={period.from}
            max={period.to}
            value={date}
            onChange={(event) => setDate(event.target.value)}
          />
        </label>
        <button className="btn btn-secondary btn-small" type="button" onClick={exportRun}>
          📊 Excel
        </button>
        <button className="btn btn-secondary btn-small" type="button" onClick={() => window.print()}>
          🖨️ Print
        </button>
      </ScreenHeader>
      <div className="screen-body mfg-body">
        <div className="mfg-print-heading">
          <h2>MANUFACTURING JOURNAL</h2>
          <p>Date: {formatDate(date)}</p>
        </div>
        <section className="mfg-card mfg-products" aria-label="Products (Inward)">
          <h2 className="mfg-card-title">Products (Inward)</h2>
          <label className="field">
            <span className="field-label">Name of Item to Produce</span>
            <select className="input" aria-label="Name of Item to Produce" value={finished} onChange={(event) => choose(event.target.value)}>
              <option value="">-- Select Finished Good --</option>
              {items.map((item) => (
                <option key={String(item.item_id)} value={String(item.item_id)}>
                  {String(item.item_name ?? '')}
                </option>
              ))}
            </select>
          </label>
          <label className="field">
            <span className="field-label">Quantity to Produce</span>
            <span className="mfg-qty">
              <input
                className="input"
                type="number"
                step="any"
                min={1}
                aria-label="Quantity to Produce"
                value={quantity}
                onChange={(event) => setQuantity(event.target.value)}
              />
              <span>{productUnit}</span>
            </span>
          </label>
          <label className="field">
            <span className="field-label">Overheads (₹)</span>
            <input
              className="input"
              type="number"
              step="any"
              min={0}
              aria-label="Overheads (₹)"
              placeholder="0.00"
              value={overheads}
              onChange={(event) => setOverheads(event.target.value)}
            />
          </label>
          <div className="mfg-figure">
            <span>Effective Cost (Per Unit)</span>
            <strong data-testid="cost-per-unit">{rupees(figures.costPerUnit)}</strong>
          </div>
          <div className="mfg-figure">
            <span>Total Cost:</span>
            <strong data-testid="total-cost">{rupees(figures.totalCost)}</strong>
          </div>
          <button className="btn btn-primary" type="button" disabled={busy || finished === ''} onClick={() => void save()}>
            {busy ? 'Processing...' : '💾 Save Production'}
          </button>
        </section>
        <section className="mfg-card mfg-components" aria-label="Components (Outward / Consumption)">
          <h2 className="mfg-card-title">
            Components (Outward / Consumption) <span className="mfg-tag">Auto-Calculated from BOM</span>
          </h2>
          <table className="data-table">
            <thead>
              <tr>
                <th>Raw Material</th>
                {showSize && <th>Size</th>}
                <th className="num">Required Qty</th>
                <th className="num">Rate (₹)</th>
                <th className="num">Cost Amount</th>
              </tr>
            </thead>
            <tbody>
              {lines.length === 0 ? (
                <tr>
                  <td className="empty-state" colSpan={showSize ? 5 : 4}>
                    {finished === '' ? 'Select an item on the left to load its Bill of Materials.' : 'No BOM found for this item!'}
                  </td>
                </tr>
              ) : (
                lines.map((line, index) => (
                  <tr key={`${String(line.raw_item_id)}-${index}`} className="data-row">
                    <td className="cell-main">{line.item_name}</td>
                    {showSize && <td>{line.size || '-'}</td>}
                    <td className="num">
                      {line.consumedQty} {line.unit}
                      <span className="cell-sub">
                        ({String(line.quantity)} × {quantity})
                      </span>
                    </td>
                    <td className="num">{formatIndianAmount(line.rate)}</td>
                    <td className="num">{formatIndianAmount(line.cost)}</td>
                  </tr>
                ))
              )}
            </tbody>
          </table>
          <p className="mfg-total">
            Total Raw Material Cost: <strong>{rupees(lines.reduce((sum, line) => sum + line.cost, 0))}</strong>
          </p>
        </section>
      </div>
    </main>
  );
}
