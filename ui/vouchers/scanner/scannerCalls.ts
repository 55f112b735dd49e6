// The scanner screens' calls: uploads as multipart forms, the saves as JSON.
// Each answers the envelope as read by readAnswer; a call that fails outright
// throws, and the screens show their server-error message.

import { readAnswer, SERVER, type ReportAnswer } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { authorizedFetch } from '../../frame/request';

/** The file and the AI key the settings hold (the server reads offline and ignores an empty one). */
async function upload(path: string, field: string, file: File, apiKey: string): Promise<ReportAnswer> {
  const form = new FormData();
  form.append(field, file);
  form.append('apiKey', apiKey);
  return readAnswer(await authorizedFetch(`${SERVER}${path}`, { method: 'POST', body: form }));
}

async function postJson(path: string, body: unknown): Promise<ReportAnswer> {
  return readAnswer(
    await authorizedFetch(`${SERVER}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    }),
  );
}

export const scanBill = (file: File, apiKey: string) => upload('/api/smart/scan-bill', 'billImage', file, apiKey);
export const saveScannedBill = (body: unknown) => postJson('/api/smart/save-scanned-bill', body);

export const scanStatement = (file: File, apiKey: string) =>
  upload('/api/smart/scan-bank', 'statementFile', file, apiKey);
export const postBankEntries = (body: unknown) => postJson('/api/smart/post-bank-entries', body);

export async function loadBankLedgers(companyId: string | number): Promise<ReportAnswer> {
  return readAnswer(
    await authorizedFetch(`${SERVER}/api/banking/ledgers?company_id=${encodeURIComponent(String(companyId))}`),
  );
}

export async function loadAllLedgers(): Promise<ReportAnswer> {
  return readAnswer(await authorizedFetch(`${SERVER}/api/ledgers/all/${reportCompanyId()}`));
}
