// Talks to the real accounting server from the test process, for the steps a
// test needs done but is not about (a second company, a backup to restore, a
// settings record). The test process is on loopback, so the calls the login
// page may make before any login are served to it as well.
import { SERVER_PORT } from './paths.mjs';

const BASE = `http://127.0.0.1:${SERVER_PORT}`;

async function call(method, path, { token, json, form } = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  let body;
  if (json !== undefined) {
    headers['Content-Type'] = 'application/json';
    body = JSON.stringify(json);
  } else if (form) {
    body = form;
  }
  const response = await fetch(`${BASE}${path}`, { method, headers, body });
  return { status: response.status, response };
}

async function envelope(method, path, options) {
  const { status, response } = await call(method, path, options);
  const text = await response.text();
  try {
    return { status, ...JSON.parse(text) };
  } catch {
    throw new Error(`${method} ${path} answered ${status} with a body that is not JSON: ${text.slice(0, 200)}`);
  }
}

/** A complete profile record as the company profile sends it. */
export function profileRecord(overrides = {}) {
  return {
    company_name: 'Test Company',
    company_type: 'Trading',
    books_begin_from: '2025-04-01',
    address: '',
    country: 'India',
    state: 'Madhya Pradesh',
    pincode: '',
    gstin: '',
    email: '',
    whatsapp_no: '',
    bank_name: '',
    account_no: '',
    ifsc_code: '',
    admin_username: 'admin',
    admin_password: 'admin-pass-1',
    ...overrides,
  };
}

export const api = {
  async createCompany(overrides) {
    const answer = await envelope('POST', '/api/company', { json: profileRecord(overrides) });
    if (!answer.success) throw new Error(`company not created: ${answer.message}`);
    return { companyId: answer.data?.company_id, message: answer.message };
  },

  async login(username, password, companyId) {
    const answer = await envelope('POST', '/api/login', {
      json: { username, password, company_id: companyId },
    });
    if (!answer.success || !answer.token) throw new Error(`login refused: ${answer.message}`);
    return answer.token;
  },

  companies() {
    return envelope('GET', '/api/companies');
  },

  settings(companyId, token) {
    return envelope('GET', `/api/settings/${companyId}`, { token });
  },

  saveSettings(record, token) {
    return envelope('POST', '/api/settings', { json: record, token });
  },

  /** One call as the logged-in user; answers `data`, and throws with the server's message on a refusal. */
  async send(method, path, token, json) {
    const answer = await envelope(method, path, { token, json });
    if (!answer.success) throw new Error(`${method} ${path}: ${answer.message}`);
    return answer.data;
  },

  /** The company's backup file, as bytes. */
  async exportBackup(companyId, token) {
    const { status, response } = await call('GET', `/api/backup/export?company_id=${companyId}`, { token });
    const bytes = Buffer.from(await response.arrayBuffer());
    if (status !== 200) throw new Error(`export answered ${status}: ${bytes.toString('utf8').slice(0, 200)}`);
    return bytes;
  },
};

/** The recovery PIN in the creation message ("... Your recovery PIN is 482913 ..."). */
export function recoveryPinIn(message) {
  const found = /PIN\D{0,20}?(\d{4,})/.exec(message);
  if (!found) throw new Error(`no recovery PIN in: ${message}`);
  return found[1];
}
