import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import { button, click, fakeServer, fieldByLabel, mount, pressKey, settle, submit, type, type Mounted } from '../../frame/testing/dom';
import { CompanyProfile } from './CompanyProfile';
import { newCompanyProfile, profileFromServer } from './profileRecord';
import { INDIAN_STATES } from './regions';

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();
const setActiveCompany = vi.fn();

const stored = {
  company_id: 4,
  company_name: 'Gupta Steels',
  company_type: 'Trading',
  books_begin_from: '2024-04-01T00:00:00.000Z',
  state: 'Gujarat',
  gstin: '24AAACG1234A1ZK',
  country: null,
  opening_note: 'kept by the server',
};
const active = { company_id: 4, company_name: 'Gupta Steels', financial_year: '2024-25', total_years: 2, company_type: 'Trading' };

beforeEach(() => {
  alerts = [];
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'reload').mockImplementation(() => {});
  setScreen.mockReset();
  setActiveCompany.mockReset();
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

async function openCreating() {
  await view.render(<CompanyProfile screenName="CompanyProfile" setScreen={setScreen} companyId={null} />);
}

async function openAltering() {
  await view.render(
    <CompanyProfile
      screenName="CompanyProfile"
      setScreen={setScreen}
      companyId={4}
      activeCompany={active}
      setActiveCompany={setActiveCompany}
    />,
  );
  await settle();
}

const field = (label: string) => fieldByLabel(view.container, label);
const form = () => view.container.querySelector('form') as HTMLFormElement;

describe('the record', () => {
  it('a new company trades, in India, with books from this year\'s 1 April', () => {
    expect(newCompanyProfile(new Date(2026, 2, 31))).toMatchObject({
      company_type: 'Trading',
      country: 'India',
      books_begin_from: '2025-04-01',
      company_name: '',
      state: '',
    });
  });

  it('a loaded record: date part only, India when no country, other fields kept', () => {
    expect(profileFromServer(stored)).toMatchObject({
      books_begin_from: '2024-04-01',
      country: 'India',
      opening_note: 'kept by the server',
      pincode: '',
    });
  });
});

describe('creating', () => {
  it('shows the admin box and the Indian form; saves the record with the admin login', async () => {
    const server = fakeServer({
      'POST /api/company': () => ({
        success: true,
        data: { company_id: 1, recovery_pin: '123456' },
        message: 'Company created. Your recovery PIN is 123456 — note it down; it is shown only once.',
      }),
    });
    await openCreating();
    expect(view.text()).toContain('✨ Create New Company');
    expect(view.text()).toContain('Set up the Master Admin Login for this new company.');
    expect(view.text()).not.toContain('🗑️ Delete Company');

    const stateChoices = Array.from((field('State') as HTMLSelectElement).options).map((option) => option.text);
    expect(stateChoices).toEqual(['Select State', ...INDIAN_STATES]);
    expect(INDIAN_STATES).toHaveLength(36);

    type(field('Company Name'), 'Sharma Traders');
    type(field('State'), 'Madhya Pradesh');
    type(field('Company Nature (Type)'), 'Manufacturing');
    type(view.container.querySelector('input[placeholder="e.g. admin"]') as HTMLInputElement, 'owner');
    type(view.container.querySelector('input[placeholder="••••••••"]') as HTMLInputElement, 'pw-1');
    await submit(form());
    await settle();

    const body = server.requests[0].body as Record<string, unknown>;
    expect(body).toMatchObject({
      company_name: 'Sharma Traders',
      company_type: 'Manufacturing',
      state: 'Madhya Pradesh',
      country: 'India',
      admin_username: 'owner',
      admin_password: 'pw-1',
    });
    expect('company_id' in body).toBe(false);
    // The PIN stays in a dialog, not a passing alert, until the user says it is noted.
    expect(alerts).toEqual([]);
    const dialog = view.container.querySelector('[role="dialog"][aria-label="Recovery PIN"]') as HTMLElement;
    expect(dialog.textContent).toContain('123456');
    expect(dialog.textContent).toContain('shown only once');
    expect(button(dialog, '📋 Copy PIN')).toBeTruthy();
    expect(dialog.querySelector('[aria-label="Close"]')).toBeNull();
    await pressKey({ key: 'Escape' });
    expect(view.container.querySelector('[aria-label="Recovery PIN"]')).not.toBeNull();
    expect(setScreen).not.toHaveBeenCalled();
    await click(button(dialog, 'I have noted it'));
    expect(setScreen).toHaveBeenCalledWith('Back');
  });

  it.each([
    ['no name', { name: '', date: '2025-04-01' }, 'Company Name is required!'],
    ['no books date', { name: 'X', date: '' }, 'Books Beginning Date is required!'],
  ])('refuses %s before asking the server', async (_title, values, message) => {
    const server = fakeServer({});
    await openCreating();
    type(field('Company Name'), values.name);
    type(field('Books Beginning From'), values.date);
    // Straight to the handler: the browser's own required-field check would
    // stop a real click first; the alerts are the screen's second line.
    form().noValidate = true;
    await submit(form());
    expect(alerts).toEqual([message]);
    expect(server.requests).toEqual([]);
  });

  it.each([
    ['a refusal', () => ({ success: false, message: 'A company with this name exists' }), '❌ Error: A company with this name exists'],
    ['no server', () => new TypeError('Failed to fetch'), '❌ Server Connection Error'],
  ])('on %s alerts and stays', async (_title, answer, message) => {
    fakeServer({ 'POST /api/company': answer });
    await openCreating();
    type(field('Company Name'), 'X');
    form().noValidate = true;
    await submit(form());
    await settle();
    expect(alerts).toEqual([message]);
    expect(setScreen).not.toHaveBeenCalled();
    expect((field('Company Name') as HTMLInputElement).value).toBe('X');
  });

  it('Escape goes back (the screen\'s own key in creation mode)', async () => {
    await openCreating();
    const event = await pressKey({ key: 'Escape', code: 'Escape' });
    expect(setScreen).toHaveBeenCalledWith('Back');
    expect(event.defaultPrevented).toBe(true);
  });
});

describe('country and state', () => {
  it('labels and the state follow the country; a typed country keeps the manual input', async () => {
    await openCreating();
    expect(view.text()).toContain('GSTIN / UIN');
    expect(view.text()).toContain('IFSC Code');

    type(field('Country'), 'Other');
    const manual = view.container.querySelector('input[placeholder="Type country name..."]') as HTMLInputElement;
    expect(manual.value).toBe('');
    type(manual, 'Kenya');

    expect(view.container.querySelector('input[placeholder="Type country name..."]')).not.toBeNull();
    expect(field('State').tagName).toBe('INPUT');
    expect((field('State') as HTMLInputElement).placeholder).toBe('Enter State/Province');
    expect(view.text()).toContain('Tax ID / VAT No.');
    expect(view.text()).toContain('SWIFT/BIC Code');

    type(field('Country'), 'Singapore');
    expect(view.container.querySelector('input[placeholder="Type country name..."]')).toBeNull();
    expect(field('State').tagName).toBe('INPUT');

    type(field('Country'), 'India');
    expect(field('State').tagName).toBe('SELECT');
    expect(view.text()).toContain('GSTIN / UIN');
  });

  it('the GSTIN takes at most 15 characters', async () => {
    await openCreating();
    expect((field('GSTIN / UIN') as HTMLInputElement).maxLength).toBe(15);
  });

  it('a GSTIN with a wrong check character is named as the user types; a VAT number abroad is not', async () => {
    await openCreating();
    const problems = () => Array.from(view.container.querySelectorAll('[role="alert"]')).map((note) => note.textContent);
    type(field('GSTIN / UIN'), '23AAACB1234F1ZX');
    expect(problems()).toEqual(["⚠️ The GSTIN's last character does not match: please check it for a typing mistake."]);
    type(field('GSTIN / UIN'), '23AAACB1234F1ZH');
    expect(problems()).toEqual([]);
    type(field('GSTIN / UIN'), 'SG-200312345A');
    expect(problems()).toEqual(['⚠️ A GSTIN has exactly 15 characters.']);
    type(field('Country'), 'Singapore');
    expect(problems()).toEqual([]);
  });
});

describe('altering', () => {
  function serveProfile(extra: Record<string, () => unknown> = {}) {
    return fakeServer({ 'GET /api/company/4': () => ({ success: true, data: stored, message: '' }), ...extra });
  }

  it('loads the record, saves it with its id and updates the active company', async () => {
    const server = serveProfile({ 'POST /api/company': () => ({ success: true, message: 'Company updated' }) });
    await openAltering();
    expect(view.text()).toContain('Company Alteration (F11)');
    expect(view.text()).not.toContain('Administrator Security');
    expect((field('Books Beginning From') as HTMLInputElement).value).toBe('2024-04-01');
    expect((field('State') as HTMLSelectElement).value).toBe('Gujarat');

    type(field('Company Nature (Type)'), 'Manufacturing');
    type(field('Company Name'), 'Gupta Steels Pvt Ltd');
    await submit(form());
    await settle();

    expect(server.requests.at(-1)?.body).toMatchObject({
      company_id: 4,
      company_name: 'Gupta Steels Pvt Ltd',
      company_type: 'Manufacturing',
      opening_note: 'kept by the server',
      admin_username: '',
      admin_password: '',
    });
    expect(alerts).toEqual(['✅ Company updated']);
    expect(setActiveCompany).toHaveBeenCalledWith({ ...active, company_type: 'Manufacturing', company_name: 'Gupta Steels Pvt Ltd' });
    expect(setScreen).toHaveBeenCalledWith('Back');
  });

  it('a failed load leaves the new-company values in the form', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    fakeServer({ 'GET /api/company/4': () => new TypeError('Failed to fetch') });
    await openAltering();
    expect(view.text()).not.toContain('Loading Company Data...');
    expect((field('Company Name') as HTMLInputElement).value).toBe('');
  });

  describe('deleting', () => {
    let confirm: ReturnType<typeof vi.spyOn>;
    let prompt: ReturnType<typeof vi.spyOn>;
    beforeEach(() => {
      confirm = vi.spyOn(browser, 'confirm');
      prompt = vi.spyOn(browser, 'prompt');
    });

    it.each([
      ['the warning is declined', false, null, []],
      ['"delete" in lower case', true, 'delete', ["Deletion cancelled. You didn't type 'DELETE'."]],
      ['the prompt is cancelled', true, null, ["Deletion cancelled. You didn't type 'DELETE'."]],
    ])('nothing is deleted when %s', async (_title, confirmed, typed, expectedAlerts) => {
      const server = serveProfile();
      confirm.mockReturnValue(confirmed);
      prompt.mockReturnValue(typed);
      await openAltering();
      await click(button(view.container, '🗑️ Delete Company'));
      await settle();
      expect(alerts).toEqual(expectedAlerts);
      expect(server.requests.some((r) => r.method === 'DELETE')).toBe(false);
    });

    it('asks twice, deletes, alerts and reloads', async () => {
      const server = serveProfile({ 'DELETE /api/company/4': () => ({ success: true, message: 'Company deleted' }) });
      confirm.mockReturnValue(true);
      prompt.mockReturnValue('DELETE');
      await openAltering();
      await click(button(view.container, '🗑️ Delete Company'));
      await settle();

      expect(confirm).toHaveBeenCalledWith(
        "⚠️ WARNING!\n\nYou are about to delete 'Gupta Steels' and ALL its data (Ledgers, Items, Vouchers).\nThis cannot be undone!\n\nAre you sure?",
      );
      expect(prompt).toHaveBeenCalledWith('To confirm deletion, type the word: DELETE');
      expect(server.requests.at(-1)).toMatchObject({ method: 'DELETE', path: '/api/company/4' });
      expect(alerts).toEqual(['✅ Company deleted']);
      expect(browser.reload).toHaveBeenCalled();
    });

    it('a refused delete alerts the message and shows the form again', async () => {
      serveProfile({ 'DELETE /api/company/4': () => ({ success: false, message: 'Only an Admin may delete' }) });
      confirm.mockReturnValue(true);
      prompt.mockReturnValue('DELETE');
      await openAltering();
      await click(button(view.container, '🗑️ Delete Company'));
      await settle();
      expect(alerts).toEqual(['❌ Error: Only an Admin may delete']);
      expect(browser.reload).not.toHaveBeenCalled();
      expect((field('Company Name') as HTMLInputElement).value).toBe('Gupta Steels');
    });
  });
});
