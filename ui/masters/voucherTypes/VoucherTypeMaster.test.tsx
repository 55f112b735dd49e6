import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import { button, click, fakeServer, fieldByLabel, mount, settle, submit, type, type Mounted } from '../../frame/testing/dom';
import { VoucherTypeMaster } from './VoucherTypeMaster';

let view: Mounted;
let alerts: string[];
const setScreen = vi.fn();

const records = [
  {
    id: 1,
    name: 'Sales',
    alias: '',
    parent_type: 'Sales',
    numbering_method: 'Automatic',
    print_after_save: 'Yes',
    whatsapp_after_save: 'No',
    numbering_rules: '[{"applicable_from":"2025-04-01","starting_number":1,"prefix":"TAV/","suffix":"/2025-26"}]',
  },
  { id: 2, name: 'Cash Sales', alias: 'CS', parent_type: 'Sales', numbering_method: 'Manual', print_after_save: 'No', whatsapp_after_save: 'Yes', numbering_rules: '[]' },
];

type Routes = Parameters<typeof fakeServer>[0];

function serve(extra: Routes = {}, list: unknown[] = records) {
  return fakeServer({ 'GET /api/voucher-types/all/3': () => ({ success: true, data: list, message: '' }), ...extra });
}

beforeEach(() => {
  alerts = [];
  localStorage.clear();
  localStorage.setItem('active_company_id', '3');
  vi.spyOn(browser, 'alert').mockImplementation((message) => void alerts.push(message));
  vi.spyOn(browser, 'confirm').mockImplementation(() => true);
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
  localStorage.clear();
});

async function open() {
  await view.render(<VoucherTypeMaster screenName="VoucherTypeMaster" setScreen={setScreen} />);
  await settle();
}

const field = (label: string) => fieldByLabel(view.container, label);
const form = () => view.container.querySelector('form') as HTMLFormElement;
const ruleInputs = (column: string) =>
  Array.from(view.container.querySelectorAll<HTMLInputElement>(`input[aria-label^="${column}, rule"]`));

describe('the list', () => {
  it('names with alias, parent type, numbering, and the print and WhatsApp flags', async () => {
    serve();
    await open();
    expect(view.container.querySelector('.toolbar-title')?.textContent).toBe('Total Types: 2');
    const cells = (row: number) =>
      Array.from(view.container.querySelectorAll('tbody tr')[row].querySelectorAll('td')).map((cell) => cell.textContent);
    expect(cells(0).slice(0, 4)).toEqual(['Sales-', 'Sales', 'Automatic', 'Print: YesWA: No']);
    expect(cells(1).slice(0, 4)).toEqual(['Cash SalesCS', 'Sales', 'Manual', 'Print: NoWA: Yes']);
    expect(view.container.querySelectorAll('.flag-yes')).toHaveLength(2);
  });

  it('without records: "No Voucher Types Found.", and export and print say there is nothing', async () => {
    serve({}, []);
    await open();
    expect(view.container.querySelector('tbody')?.textContent).toBe('No Voucher Types Found.');
    await click(button(view.container, '📊 Export Excel'));
    await click(button(view.container, '🖨️ Print'));
    expect(alerts).toEqual(['No Voucher Types to export!', 'No Voucher Types to print!']);
  });
});

describe('the form', () => {
  it('a new type with two dated rules is sent with the rules as a list', async () => {
    let posted: Record<string, unknown> = {};
    const server = serve({
      'POST /api/voucher-types': ({ init }) => {
        posted = JSON.parse(String(init?.body));
        return { success: true, message: 'Voucher Type Saved' };
      },
    });
    await open();
    await click(button(view.container, '+ Create Type'));
    expect(view.text()).toContain('✨ Voucher Type Creation');
    expect(view.text()).toContain('Configure numbering, printing, and automation rules.');
    type(field('Voucher Name *'), 'Export Sales');
    await click(button(view.container, '+ Add Rule'));
    type(ruleInputs('Applicable From')[1], '2026-04-01');
    type(ruleInputs('Prefix')[1], 'EXP/');
    type(ruleInputs('Suffix')[1], '/26-27');
    const whatsapp = view.container.querySelector('input[aria-label="WhatsApp voucher after saving"]') as HTMLInputElement;
    await click(whatsapp);
    await submit(form());
    await settle();

    expect(posted).toMatchObject({
      name: 'Export Sales',
      parent_type: 'Sales',
      numbering_method: 'Automatic',
      whatsapp_after_save: 'Yes',
      company_id: 3,
      numbering_rules: [
        { applicable_from: '2025-04-01', starting_number: 1, prefix: 'TAV/', suffix: '/2025-26' },
        { applicable_from: '2026-04-01', starting_number: 1, prefix: 'EXP/', suffix: '/26-27' },
      ],
    });
    expect(alerts).toEqual(['Voucher Type Saved']);
    expect(server.requests.filter((request) => request.path === '/api/voucher-types/all/3')).toHaveLength(2);
    expect(view.text()).toContain('Total Types: 2');
  });

  it('a record whose rules are an empty list opens with one blank rule row', async () => {
    serve();
    await open();
    await click(view.container.querySelectorAll('tbody tr')[1] as HTMLElement);
    expect(view.text()).toContain('✏️ Alter Voucher Type');
    type(field('Method of Voucher Numbering'), 'Automatic');
    expect(ruleInputs('Applicable From').map((input) => input.value)).toEqual(['']);
    expect(ruleInputs('Start No.').map((input) => input.value)).toEqual(['1']);
  });

  it('the rules and the restart choice belong to "Automatic" only', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Type'));
    expect((field('Restart Numbering') as HTMLSelectElement).disabled).toBe(false);
    expect(view.container.querySelector('[aria-label="Numbering rules"]')).not.toBeNull();
    type(field('Method of Voucher Numbering'), 'Automatic (Manual Override)');
    expect((field('Restart Numbering') as HTMLSelectElement).disabled).toBe(true);
    expect(view.container.querySelector('[aria-label="Numbering rules"]')).toBeNull();
  });

  it('the last rule row cannot be deleted', async () => {
    serve();
    await open();
    await click(button(view.container, '+ Create Type'));
    await click(button(view.container, '+ Add Rule'));
    await click(view.container.querySelector('[aria-label="Delete Rule 1"]') as HTMLElement);
    expect(ruleInputs('Prefix').map((input) => input.value)).toEqual(['']);
    await click(view.container.querySelector('[aria-label="Delete Rule 1"]') as HTMLElement);
    expect(ruleInputs('Prefix')).toHaveLength(1);
  });

  it('altering goes by PUT to the record\'s id; a refusal and a failure show their messages', async () => {
    const answers = [{ success: false, message: 'Name already used' }, new TypeError('down')];
    const server = serve({ 'PUT /api/voucher-types/1': () => answers.shift() });
    await open();
    await click(button(view.container.querySelectorAll('tbody tr')[0] as HTMLElement, 'Edit'));
    await submit(form());
    await settle();
    await submit(form());
    await settle();
    expect(alerts).toEqual(['❌ Error: Name already used', 'Server Error!']);
    const put = server.requests.find((request) => request.method === 'PUT');
    expect((put?.body as Record<string, unknown>).numbering_rules).toEqual([
      { applicable_from: '2025-04-01', starting_number: 1, prefix: 'TAV/', suffix: '/2025-26' },
    ]);
  });

  it('a blank name is refused before sending', async () => {
    const server = serve();
    await open();
    await click(button(view.container, '+ Create Type'));
    type(field('Voucher Name *'), '   ');
    await submit(form());
    expect(alerts).toEqual(['Name and Voucher Type are mandatory!']);
    expect(server.requests.some((request) => request.method === 'POST')).toBe(false);
  });
});

describe('deleting', () => {
  it('asks, then shows the server\'s message either way and reloads after a success', async () => {
    const asked: string[] = [];
    vi.mocked(browser.confirm).mockImplementation((message) => {
      asked.push(message);
      return true;
    });
    const answers = [{ success: false, message: 'Type is in use' }, { success: true, message: 'Deleted' }];
    const server = serve({ 'DELETE /api/voucher-types/2': () => answers.shift() });
    await open();
    await click(button(view.container.querySelectorAll('tbody tr')[1] as HTMLElement, 'Del'));
    await settle();
    await click(button(view.container.querySelectorAll('tbody tr')[1] as HTMLElement, 'Del'));
    await settle();
    expect(asked).toEqual(["Delete Voucher Type 'Cash Sales'?", "Delete Voucher Type 'Cash Sales'?"]);
    expect(alerts).toEqual(['Type is in use', 'Deleted']);
    expect(server.requests.filter((request) => request.path === '/api/voucher-types/all/3')).toHaveLength(2);
  });
});
