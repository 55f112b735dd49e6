import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import type { ItemRow } from './itemSearch';

/** A rate as every amount is shown: "₹ 1,23,456.78"; an empty rate is 0. */
const rupees = (value: unknown) => `₹ ${formatIndianAmount(value)}`;

/** The items that passed the search; a click on a row (or its edit button) opens the item. */
export function ItemListView({
  items,
  total,
  loading,
  search,
  showSize,
  onSearch,
  onOpen,
  onDelete,
}: {
  items: readonly ItemRow[];
  total: number;
  loading: boolean;
  search: string;
  showSize: boolean;
  onSearch(text: string): void;
  onOpen(item: ItemRow): void;
  onDelete(item: ItemRow): void;
}) {
  const columns = showSize ? 8 : 7;
  return (
    <section aria-label="Item list">
      <div className="toolbar">
        <h2 className="toolbar-title">
          Items: <span className="count-main">{items.length}</span>
          <span className="count-total">/ {total}</span>
        </h2>
        <div className="search">
          <input
            className="input search-input"
            type="search"
            aria-label="Search items"
            placeholder="Search name, group, category, HSN… or > 500"
            value={search}
            onChange={(event) => onSearch(event.target.value)}
          />
        </div>
      </div>
      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              <th>Item Name</th>
              <th>Group / Category</th>
              {showSize && <th>Size</th>}
              <th className="num">Purc. Rate</th>
              <th className="num">Sell Rate</th>
              <th>Unit</th>
              <th className="num">GST %</th>
              <th className="num">Action</th>
            </tr>
          </thead>
          <tbody>
            {loading ? (
              <tr>
                <td className="empty-state" colSpan={columns}>
                  ⏳ Loading Items...
                </td>
              </tr>
            ) : items.length === 0 ? (
              <tr>
                <td className="empty-state" colSpan={columns}>
                  No Items Found!
                </td>
              </tr>
            ) : (
              items.map((item, index) => {
                const rate = Number(item.gst_rate);
                return (
                  <tr key={String(item.item_id ?? `row-${index}`)} className="data-row" onClick={() => onOpen(item)}>
                    <td className="cell-main">{item.item_name}</td>
                    <td>
                      <span>{item.item_group}</span>
                      <span className="cell-sub">{String(item.item_category ?? '')}</span>
                    </td>
                    {showSize && <td>{item.item_size || '-'}</td>}
                    <td className="num">{rupees(item.purchase_price)}</td>
                    <td className="num">{rupees(item.opening_value)}</td>
                    <td>{item.unit}</td>
                    <td className="num">{rate > 0 ? `${String(item.gst_rate)}%` : <span className="gst-nil">NIL</span>}</td>
                    <td>
                      <div className="row-actions">
                        <button
                          className="btn btn-row"
                          type="button"
                          onClick={(event) => {
                            event.stopPropagation();
                            onOpen(item);
                          }}
                        >
                          ✏️ Edit
                        </button>
                        <button
                          className="btn btn-row btn-row-danger"
                          type="button"
                          onClick={(event) => {
                            event.stopPropagation();
                            onDelete(item);
                          }}
                        >
                          ❌ Del
                        </button>
                      </div>
                    </td>
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
    </section>
  );
}
