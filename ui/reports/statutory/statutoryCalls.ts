// The server calls of the statutory registers. Each carries the session
// token like every company call (the request layer adds it).

import { callServer, type Answer } from '../../frame/serverCalls';

const query = (fields: Record<string, string | number>) =>
  Object.entries(fields)
    .map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`)
    .join('&');

export function fetchMsmeOverdue(companyId: string | number): Promise<Answer> {
  return callServer(`/api/reports/msme-overdue?${query({ company_id: companyId })}`);
}

export function fetchTaxRegisters(companyId: string | number, from: string, to: string): Promise<Answer> {
  return callServer('/api/reports/tds-tcs', { method: 'POST', body: { company_id: companyId, from_date: from, to_date: to } });
}

export function fetchOutwardDocuments(companyId: string | number, from: string, to: string): Promise<Answer> {
  return callServer('/api/reports/gst', { method: 'POST', body: { company_id: companyId, from_date: from, to_date: to } });
}

export function fetchProvisional(companyId: string | number, from: string, to: string): Promise<Answer> {
  return callServer('/api/reports/provisional', { method: 'POST', body: { company_id: companyId, from_date: from, to_date: to } });
}
