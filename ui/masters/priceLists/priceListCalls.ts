// The price list manager's calls to the accounting server. The levels are
// asked of company 1's path, as the lists themselves follow the session's
// company.

import { callServer, type Answer } from '../shared/masterCalls';
import type { PriceRow } from './priceListRows';

export const loadPriceLevels = (): Promise<Answer> => callServer('/api/price-levels/1');

export const loadPriceList = (level: string): Promise<Answer> => callServer(`/api/price-list/${encodeURIComponent(level)}`);

export const savePriceList = (level: string, applicableDate: string, rows: readonly PriceRow[]): Promise<Answer> =>
  callServer('/api/price-list/save', {
    method: 'POST',
    body: { price_level: level, applicable_date: applicableDate, items_data: rows },
  });
