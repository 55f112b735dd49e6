// The registers' calls: the day book of the range (the registers keep one
// type's entries of it) and an invoice's print data.

import type { Hub, PrintData } from '../../frame/navigator/screenTypes';
import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { apiFetch } from '../../frame/request';
import type { RegisterEntry } from './registerModel';

/** The entries of the range: `entries`, else `data.entries`, else `data` when it is a list; none when the answer fails. */
export async function fetchRegisterEntries(range: { from: string; to: string }, hub: Hub | null | undefined): Promise<RegisterEntry[]> {
  const query = new URLSearchParams({ company_id: String(reportCompanyId()), from: range.from, to: range.to });
  if (hub) query.set('hub_id', String(hub.hub_id));
  const answer = await readAnswer(await apiFetch(`${SERVER}/api/reports/daybook?${query.toString()}`));
  if (!answer.success) return [];
  const listed = answerKey(answer, 'entries');
  return arrayOf<RegisterEntry>(Array.isArray(listed) ? listed : answer.data);
}

export type PrintAnswer = { ok: true; printData: PrintData } | { ok: false; message: string };

function itemsOf(value: unknown): Record<string, unknown>[] {
  if (Array.isArray(value)) return value as Record<string, unknown>[];
  if (typeof value !== 'string') return [];
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed) ? (parsed as Record<string, unknown>[]) : [];
  } catch {
    return [];
  }
}

/** The print data of one voucher; a refusal carries the server's message. Network failures reject. */
export async function fetchPrintData(reference: string, tab: string): Promise<PrintAnswer> {
  const answer = await readAnswer(
    await apiFetch(`${SERVER}/api/invoice/print/${encodeURIComponent(reference)}?type=${encodeURIComponent(tab)}`),
  );
  if (!answer.success) return { ok: false, message: answer.message };
  const invoice = answerKey(answer, 'invoice');
  return {
    ok: true,
    printData: {
      invoice: invoice && typeof invoice === 'object' ? (invoice as Record<string, unknown>) : {},
      items: itemsOf(answerKey(answer, 'items')),
    },
  };
}
