import { formatIndianAmount } from '../../frame/widgets/indianNumber';
import { MasterList } from '../kit/MasterList';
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
  keyboardActive,
}: {
  items: readonly ItemRow[];
  total: number;
  loading: boolean;
  search: string;
  showSize: boolean;
  onSearch(text: string): void;
  onOpen(item: ItemRow): void;
  onDelete(item: ItemRow): void;
  keyboardActive: boolean;
}) {
  const columns = [
    { header: 'Item Name' },
    { header: 'Group / Category' },
    ...(showSize ? [{ header: 'Size' }] : []),
    { header: 'Purc. Rate', className: 'num' },
    { header: 'Sell Rate', className: 'num' },
    { header: 'Unit' },
    { header: 'GST %', className: 'num' },
  ];
  return (
    <MasterList
      label="Item list"
      countLabel="Items:"
      total={total}
      search={{ value: search, onChange: onSearch, label: 'Search items', placeholder: 'Search name, group, category, HSN… or > 500' }}
      columns={columns}
      rows={items}
      rowKey={(item, index) => String(item.item_id ?? `row-${index}`)}
      loading={loading}
      loadingText="⏳ Loading Items..."
      emptyText="No Items Found!"
      onOpen={onOpen}
      onDelete={onDelete}
      keyboardActive={keyboardActive}
      cells={(item) => {
        const rate = Number(item.gst_rate);
        return (
          <>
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
          </>
        );
      }}
    />
  );
}
