// A production run as the manufacturing screen costs it: the finished good's
// recipe times the quantity produced, each raw material at its standard rate.
// The server books the run at the components' average cost instead; the
// arithmetic (quantity x rate per line, their sum plus the overheads, and the
// cost of one unit) is the same on both sides (testdata/production_cost.json).

/** A recipe line as GET /api/bom/{item} answers it. */
export interface RecipeLine {
  raw_item_id: number | string;
  item_name: string;
  quantity: number | string;
  [field: string]: unknown;
}

export interface ItemRecord {
  item_id?: number | string;
  item_name?: string;
  opening_value?: unknown;
  item_size?: unknown;
  unit?: unknown;
  [field: string]: unknown;
}

export interface ComponentLine extends RecipeLine {
  rate: number;
  size: string;
  unit: string;
  consumedQty: number;
  cost: number;
}

const numberOf = (value: unknown) => {
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
};

/** The quantity to produce as typed, read as a number (0 when not one). */
export function producedQuantity(typed: unknown): number {
  return typed === '' || typed === null || typed === undefined ? 0 : numberOf(typed);
}

/** The recipe's lines for one run: a raw material missing from the items costs 0 and counts in "Nos". */
export function componentLines(recipe: readonly RecipeLine[], items: readonly ItemRecord[], produced: unknown): ComponentLine[] {
  const quantity = producedQuantity(produced);
  return recipe.map((line) => {
    const item = items.find((candidate) => String(candidate.item_id) === String(line.raw_item_id));
    const rate = item ? numberOf(item.opening_value) : 0;
    const consumedQty = numberOf(line.quantity) * quantity;
    return {
      ...line,
      rate,
      size: item && item.item_size !== undefined && item.item_size !== null ? String(item.item_size) : '',
      unit: item && item.unit ? String(item.unit) : 'Nos',
      consumedQty,
      cost: consumedQty * rate,
    };
  });
}

export interface ProductionFigures {
  totalCost: number;
  costPerUnit: number;
}

/** The run's total (components plus overheads) and the cost of one unit; 0 a unit when nothing is produced. */
export function productionFigures(lines: readonly ComponentLine[], produced: unknown, overheads: unknown = 0): ProductionFigures {
  const totalCost = lines.reduce((sum, line) => sum + line.cost, 0) + numberOf(overheads);
  const quantity = producedQuantity(produced);
  return { totalCost, costPerUnit: quantity > 0 ? totalCost / quantity : 0 };
}
