// The manufacturing journal as a CSV file: the run's heading lines, then one
// line per component with its figures unformatted, then the totals.

import { formatDate } from '../../frame/dates';
import { csvFileName, csvLine, saveTextFile } from '../../frame/widgets/csvDownload';
import type { ComponentLine, ProductionFigures } from './productionCost';

export const PRODUCTION_CSV_HEADER = 'Raw Material,Required Qty,Unit,Rate (Rs),Cost Amount (Rs)';

export function productionCsv({
  date,
  itemName,
  quantity,
  unit,
  lines,
  figures,
}: {
  date: string;
  itemName: string;
  quantity: string;
  unit: string;
  lines: readonly ComponentLine[];
  figures: ProductionFigures;
}): string {
  return [
    'MANUFACTURING JOURNAL',
    `Date:,${formatDate(date)}`,
    `Product Produced:,${itemName},Qty:,${quantity} ${unit}`,
    '',
    PRODUCTION_CSV_HEADER,
    ...lines.map((line) => csvLine([line.item_name, { raw: String(line.consumedQty) }, { raw: line.unit }, { raw: String(line.rate) }, { raw: String(line.cost) }])),
    `,,,,TOTAL COST,${figures.totalCost}`,
    `,,,,COST PER UNIT,${figures.costPerUnit}`,
  ].join('\n');
}

export function downloadProduction(itemName: string, text: string): void {
  saveTextFile(csvFileName(`Manufacturing_${itemName}.csv`), `${text}\n`);
}
