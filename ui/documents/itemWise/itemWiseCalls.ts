// The item-wise sales register's two calls (neither is turned away for an
// expired session: the answer's message says what went wrong).

import { apiFetchUnguarded } from '../../frame/request';
import { activeCompanyId, answerOf, SERVER, type Answer } from '../../frame/serverCalls';
import type { SalesRow } from './itemWiseModel';

async function send(path: string, method: string, body: unknown): Promise<Answer> {
  const response = await apiFetchUnguarded(`${SERVER}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return answerOf(response);
}

export function fetchItemWiseSales(from: string, to: string): Promise<Answer> {
  return send('/api/reports/item-wise-sales', 'POST', { company_id: activeCompanyId(), from_date: from, to_date: to });
}

/** The corrected row, named by the bill number it was loaded with. */
export function saveSalesLine(originalBillNo: string, record: SalesRow): Promise<Answer> {
  return send('/api/reports/update-sale-item', 'PUT', {
    company_id: activeCompanyId(),
    original_invoice_number: originalBillNo,
    ...record,
  });
}
