import { useRef, useState, type KeyboardEvent } from 'react';
import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { NumberInput } from '../../frame/widgets/NumberInput';
import { DEFAULT_UNIT, matchingItems, type Figure, type ItemLine, type ItemRecord } from './lines';
import { numberOf, textOf } from './numbers';
import { arrowHighlight, enterChoice, SuggestionList } from './SuggestionList';

export const CLOSE_DELAY_MS = 200;

export interface ItemGridProps {
  lines: readonly ItemLine[];
  items: readonly ItemRecord[];
  outward: boolean;
  showSize: boolean;
  showBatch: boolean;
  showDescription: boolean;
  onText(index: number, field: 'name' | 'description' | 'size' | 'batch_no' | 'expiry_date', value: string): void;
  onFigure(index: number, field: 'qty' | 'rate' | 'discount', value: Figure): void;
  onChoose(index: number, item: ItemRecord): void;
  onRemove(index: number): void;
  onCreateItem(): void;
}

function stockText(item: ItemRecord): string {
  return `Stock: ${textOf(item.current_stock) || 0} ${textOf(item.unit) || DEFAULT_UNIT}`;
}

function gstText(item: ItemRecord): string {
  const rate = item.gst_rate ?? item.tax_rate ?? 0;
  return `${textOf(rate) || 0}% GST`;
}

/** The item lines: one row per line, the item list under the name field that has the focus. */
export function ItemGrid(props: ItemGridProps) {
  const { lines, items, outward, showSize, showBatch, showDescription } = props;
  const [openRow, setOpenRow] = useState<number | null>(null);
  const [focusRow, setFocusRow] = useState<number | null>(null);
  const [highlight, setHighlight] = useState(-1);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const typed = openRow === null ? '' : (lines[openRow]?.name ?? '');
  const entries = openRow === null ? [] : matchingItems(items, typed);

  const open = (index: number) => {
    if (closeTimer.current) clearTimeout(closeTimer.current);
    setOpenRow(index);
    setFocusRow(index);
    setHighlight(-1);
  };
  const closeSoon = () => {
    closeTimer.current = setTimeout(() => {
      setOpenRow(null);
      setFocusRow(null);
    }, CLOSE_DELAY_MS);
  };
  const choose = (index: number, item: ItemRecord) => {
    setOpenRow(null);
    setHighlight(-1);
    props.onChoose(index, item);
  };

  const onNameKey = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (openRow !== index) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight((current) => arrowHighlight(current, event.key as 'ArrowDown' | 'ArrowUp', entries.length));
    } else if (event.key === 'Enter') {
      const chosen = enterChoice(entries, highlight);
      if (chosen) choose(index, chosen);
      else setOpenRow(null);
    }
  };

  return (
    <div className="inv-grid-wrap">
      <table className="inv-grid">
        <thead>
          <tr>
            <th className="inv-col-no">#</th>
            <th>Item Name</th>
            {showSize && <th className="inv-col-size">Size</th>}
            {showBatch && <th className="inv-col-batch">Batch No.</th>}
            {showBatch && <th className="inv-col-expiry">Expiry</th>}
            <th className="inv-col-qty">Qty</th>
            <th className="inv-col-unit">Unit</th>
            <th className="inv-col-rate">Rate (₹)</th>
            <th className="inv-col-disc">Disc%</th>
            <th className="inv-col-gst">GST%</th>
            <th className="inv-col-amount">Amount (₹)</th>
            <th className="inv-col-remove">✖</th>
          </tr>
        </thead>
        <tbody>
          {lines.map((line, index) => (
            <tr key={line.id} aria-label={`Item line ${index + 1}`}>
              <td className="inv-col-no">{index + 1}</td>
              <td className="inv-name-cell">
                <div className="inv-name-field">
                  <input
                    className="input inv-input"
                    placeholder="Search Item..."
                    aria-label="Item Name"
                    data-creates="item"
                    value={line.name}
                    onFocus={() => open(index)}
                    onBlur={closeSoon}
                    onChange={(event) => {
                      props.onText(index, 'name', event.target.value);
                      setOpenRow(index);
                      setHighlight(-1);
                    }}
                    onKeyDown={(event) => onNameKey(index, event)}
                  />
                  {focusRow === index && (
                    <button
                      className="btn btn-icon inv-plus"
                      type="button"
                      tabIndex={-1}
                      title="Create Item (Alt+C)"
                      onMouseDown={(event) => {
                        event.preventDefault();
                        props.onCreateItem();
                      }}
                    >
                      +
                    </button>
                  )}
                </div>
                {showDescription && (
                  <input
                    className="input inv-input inv-description"
                    placeholder="Additional Description..."
                    aria-label="Additional Description"
                    value={line.description}
                    onChange={(event) => props.onText(index, 'description', event.target.value)}
                  />
                )}
                {openRow === index && (
                  <SuggestionList
                    label="Items List"
                    header={
                      <>
                        <span>Items List</span>
                        <button
                          className="inv-suggest-create"
                          type="button"
                          tabIndex={-1}
                          onMouseDown={(event) => {
                            event.preventDefault();
                            props.onCreateItem();
                          }}
                        >
                          [+] Create (Alt+C)
                        </button>
                      </>
                    }
                    entries={entries}
                    highlight={highlight}
                    onChoose={(item) => choose(index, item)}
                    render={(item) => (
                      <>
                        <span className="inv-suggest-name">{item.item_name}</span>
                        <span className={numberOf(item.current_stock) > 0 ? 'inv-stock-ok' : 'inv-stock-low'}>{stockText(item)}</span>
                        <span className="inv-suggest-meta">{gstText(item)}</span>
                      </>
                    )}
                  />
                )}
              </td>
              {showSize && (
                <td>
                  <input className="input inv-input" aria-label="Size" value={line.size} onChange={(event) => props.onText(index, 'size', event.target.value)} />
                </td>
              )}
              {showBatch && (
                <td>
                  {outward ? (
                    <select className="input inv-input" aria-label="Batch No." value={line.batch_no} onChange={(event) => props.onText(index, 'batch_no', event.target.value)}>
                      <option value="">Select Batch</option>
                      <option value="BAT-01">BAT-01</option>
                    </select>
                  ) : (
                    <input className="input inv-input" aria-label="Batch No." placeholder="New Batch" value={line.batch_no} onChange={(event) => props.onText(index, 'batch_no', event.target.value)} />
                  )}
                </td>
              )}
              {showBatch && (
                <td>
                  <input
                    className="input inv-input"
                    type="month"
                    aria-label="Expiry"
                    disabled={outward}
                    value={line.expiry_date}
                    onChange={(event) => props.onText(index, 'expiry_date', event.target.value)}
                  />
                </td>
              )}
              <td>
                <NumberInput className="input inv-input num-input" aria-label="Qty" value={line.qty} onValue={(text) => props.onFigure(index, 'qty', text)} />
              </td>
              <td className="inv-unit">{line.unit || DEFAULT_UNIT}</td>
              <td>
                <NumberInput className="input inv-input num-input" aria-label="Rate (₹)" value={line.rate} onValue={(text) => props.onFigure(index, 'rate', text)} />
              </td>
              <td>
                <NumberInput className="input inv-input num-input" aria-label="Disc%" value={line.discount} onValue={(text) => props.onFigure(index, 'discount', text)} />
              </td>
              <td className="num inv-readonly">{line.taxRate > 0 ? `${line.taxRate}%` : ''}</td>
              <td className="num inv-readonly" aria-label={`Amount of line ${index + 1}`}>
                {line.amount > 0 ? formatIndianAmount(line.amount) : ''}
              </td>
              <td className="inv-col-remove">
                <button className="btn btn-icon inv-remove" type="button" tabIndex={-1} aria-label={`Remove item line ${index + 1}`} onClick={() => props.onRemove(index)}>
                  ✖
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
