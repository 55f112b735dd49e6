// The GST returns screen's two calls: the documents of a period, and the
// portal file of one return, which is saved as the server wrote it.

import { browser } from '../../frame/browser';
import { answerKey, arrayOf, readAnswer, SERVER } from '../../frame/reports/reportRequest';
import { reportCompanyId } from '../../frame/reports/reportSession';
import { apiFetch } from '../../frame/request';
import { saveTextFile } from '../../frame/widgets/csvDownload';
import type { GstDocument } from './gstCompute';

export interface GstRange {
  from: string;
  to: string;
}

export interface GstReportData {
  gstr1: GstDocument[];
  gstr2: GstDocument[];
  hsn_summary: Record<string, unknown>[];
  /** The company's GST state code as the server knows it; absent from older servers. */
  home_state: unknown;
}

export const EMPTY_REPORT: GstReportData = Object.freeze({ gstr1: [], gstr2: [], hsn_summary: [], home_state: undefined });

/** The documents of the range; a refusal gives empty lists. A failed request rejects. */
export async function fetchGstReport(range: GstRange): Promise<GstReportData> {
  const response = await apiFetch(`${SERVER}/api/reports/gst`, {
    method: 'POST',
    body: JSON.stringify({ company_id: reportCompanyId(), from_date: range.from, to_date: range.to }),
  });
  const answer = await readAnswer(response);
  if (!answer.success) return EMPTY_REPORT;
  return {
    gstr1: arrayOf<GstDocument>(answerKey(answer, 'gstr1')),
    gstr2: arrayOf<GstDocument>(answerKey(answer, 'gstr2')),
    hsn_summary: arrayOf<Record<string, unknown>>(answerKey(answer, 'hsn_summary')),
    home_state: answerKey(answer, 'home_state'),
  };
}

export type ReturnFileType = 'GSTR1' | 'IFF' | 'GSTR3B' | 'GSTR9';

export const DOWNLOAD_FAILED = '❌ Error downloading JSON: ';
export const SERVER_REFUSED = 'Failed to generate JSON from Server.';

export function returnFileName(type: ReturnFileType, now: number = Date.now()): string {
  return `GST_Return_${type}_${now}.json`;
}

/**
 * Asks the server for a return's portal file and saves it untouched: the user
 * uploads that very file to the portal, so not a byte of it is re-encoded.
 */
export async function downloadReturnFile(type: ReturnFileType, range: GstRange): Promise<void> {
  browser.alert(`⏳ Generating ${type} JSON... Please wait.`);
  try {
    const response = await apiFetch(`${SERVER}/api/reports/gst/json`, {
      method: 'POST',
      body: JSON.stringify({ from_date: range.from, to_date: range.to, type }),
    });
    if (!response.ok) {
      browser.alert(`${DOWNLOAD_FAILED}${SERVER_REFUSED}`);
      return;
    }
    const file = await response.text();
    saveTextFile(returnFileName(type), file, 'application/json');
  } catch (error) {
    browser.alert(`${DOWNLOAD_FAILED}${error instanceof Error ? error.message : String(error)}`);
  }
}
