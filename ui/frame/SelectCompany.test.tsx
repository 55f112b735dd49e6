import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SelectCompany, yearsOfData } from './SelectCompany';
import { button, click, fakeServer, mount, settle, type Mounted } from './testing/dom';

const sharma = { company_id: 1, company_name: 'Sharma Traders', financial_year: '2025-26', total_years: 1 };
const verma = { company_id: 2, company_name: 'Verma Industries', financial_year: '2024-25', total_years: 2 };

let view: Mounted;
const setScreen = vi.fn();
const setActiveCompany = vi.fn();

beforeEach(() => {
  localStorage.clear();
  setScreen.mockReset();
  setActiveCompany.mockReset();
  view = mount();
});
afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

async function open(companies: unknown[]) {
  fakeServer({ 'GET /api/companies': () => ({ success: true, data: companies, message: '' }) });
  await view.render(<SelectCompany screenName="SelectCompany" setScreen={setScreen} setActiveCompany={setActiveCompany} />);
  await settle();
}

describe('SelectCompany', () => {
  it.each([
    [1, '1 Year Data'],
    [2, '2 Years Data'],
    [0, '0 Year Data'],
    [undefined, '0 Year Data'],
  ])('writes %j years as "%s"', (years, text) => {
    expect(yearsOfData(years)).toBe(text);
  });

  it('lists the companies with year, data and the login tag', async () => {
    await open([sharma, verma]);
    expect(view.text()).toContain('SELECT COMPANY TO CONTINUE');
    const rows = Array.from(view.container.querySelectorAll('.list-row-button')).map((row) => row.textContent);
    expect(rows).toEqual([
      'SSharma Traders📅 2025-26📁 1 Year DataLOGIN ➔',
      'VVerma Industries📅 2024-25📁 2 Years DataLOGIN ➔',
    ]);
  });

  it('choosing a company switches to it without a login', async () => {
    await open([sharma, verma]);
    await click(button(view.container, 'Verma Industries'));
    expect(setActiveCompany).toHaveBeenCalledWith(verma);
    expect(localStorage.getItem('active_company_id')).toBe('2');
    expect(setScreen).toHaveBeenCalledWith('Dashboard');
  });

  it('"+ Create New Company" leaves the company and opens the profile', async () => {
    await open([sharma]);
    await click(button(view.container, '+ Create New Company'));
    expect(setActiveCompany).toHaveBeenCalledWith(null);
    expect(setScreen).toHaveBeenCalledWith('CompanyProfile');
  });

  it('says so when there is no company, and offers the restore', async () => {
    await open([]);
    expect(view.text()).toContain('No companies found! Create one or restore a backup to start.');
    expect(button(view.container, 'Restore Backup (.tav)')).toBeTruthy();
    expect(view.text()).toContain('Bring your old data to this computer');
  });
});
