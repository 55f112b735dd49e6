import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, fieldByLabel, mount, settle, type, type Mounted } from '../../frame/testing/dom';
import { HubMaster } from './HubMaster';
import { mayDeleteHubType, withHubType } from './hubRecord';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '4');
  setScreen = vi.fn<SetScreen>();
  vi.spyOn(browser, 'alert').mockImplementation(() => {});
  vi.spyOn(browser, 'confirm').mockImplementation(() => true);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.unstubAllGlobals();
});

const HUBS = [
  { hub_id: 1, hub_name: 'Main Branch', hub_type: 'Branch / Main Store', manager_name: '', address: '', is_active: true },
  { hub_id: 2, hub_name: 'Old Van', hub_type: 'Mobile Delivery Van', manager_name: 'Raju', address: '', is_active: false },
];

describe('hub types', () => {
  it.each([
    ['a new type is appended trimmed', ['Sub-Godown'], '  Showroom ', ['Sub-Godown', 'Showroom']],
    ['a type already listed changes nothing', ['Sub-Godown'], 'Sub-Godown', null],
    ['an empty entry changes nothing', ['Sub-Godown'], '   ', null],
  ])('%s', (_case, types, typed, expected) => expect(withHubType(types, typed)).toEqual(expected));

  it('the last remaining type cannot be deleted', () => {
    expect(mayDeleteHubType(['Sub-Godown'])).toBe(false);
    expect(mayDeleteHubType(['Sub-Godown', 'Showroom'])).toBe(true);
  });
});

describe('hub master screen', () => {
  it('lists the active company\'s hubs, marks an inactive one, and creates a hub with the first type', async () => {
    const server = fakeServer({
      'GET /api/hubs/all/4': () => ({ success: true, data: HUBS }),
      'POST /api/hubs': () => ({ success: true, data: {}, message: "Hub 'Sub Godown' created." }),
    });
    await view.render(<HubMaster screenName="HubMaster" setScreen={setScreen} />);
    await settle();
    expect(view.text()).toContain('Main Branch');
    expect(view.text()).toContain('Inactive');
    expect(view.text()).toContain('Raju');

    await click(button(view.container, '+ Create Hub'));
    expect(view.text()).toContain('✨ Create New Hub');
    type(fieldByLabel(view.container, 'Hub / Godown Name *') as HTMLInputElement, 'Sub Godown');
    await click(button(view.container, '💾 Save Hub'));
    await settle();
    const posted = server.requests.find((request) => request.method === 'POST');
    expect(posted?.body).toEqual({ hub_id: '', hub_name: 'Sub Godown', hub_type: 'Branch / Main Store', address: '', manager_name: '', is_active: true });
    expect(browser.alert).toHaveBeenLastCalledWith("Hub 'Sub Godown' created.");
    expect(server.requests.filter((request) => request.path === '/api/hubs/all/4')).toHaveLength(2);
    expect(view.text()).toContain('Hub Name');
  });

  it('alters a hub by PUT and shows a refusal', async () => {
    const server = fakeServer({
      'GET /api/hubs/all/4': () => ({ success: true, data: HUBS }),
      'PUT /api/hubs/2': () => ({ success: false, message: 'A hub by that name exists.' }),
    });
    await view.render(<HubMaster screenName="HubMaster" setScreen={setScreen} />);
    await settle();
    await click(view.container.querySelectorAll('tbody button')[1] as HTMLElement);
    expect(view.text()).toContain('✏️ Alter Hub');
    await click(button(view.container, '💾 Save Hub'));
    await settle();
    expect(server.requests.at(-1)?.body).toMatchObject({ hub_id: 2, hub_name: 'Old Van', is_active: false });
    expect(browser.alert).toHaveBeenLastCalledWith('❌ Error: A hub by that name exists.');
  });

  it('the type manager adds a type, keeps the last one, and stores the list', async () => {
    fakeServer({ 'GET /api/hubs/all/4': () => ({ success: true, data: [] }) });
    localStorage.setItem('erp_hub_types', JSON.stringify(['Sub-Godown', 'Showroom']));
    await view.render(<HubMaster screenName="HubMaster" setScreen={setScreen} />);
    await settle();
    expect(view.text()).toContain('No Hubs found. Create one!');
    await click(button(view.container, '+ Create Hub'));
    await click(button(view.container, '⚙️ Manage Types'));
    const input = view.container.ownerDocument.querySelector('input[aria-label="New hub type"]') as HTMLInputElement;
    type(input, 'Sub-Godown');
    await click(button(view.container.ownerDocument.body, 'Add'));
    expect(input.value).toBe('Sub-Godown');
    await click(view.container.ownerDocument.querySelector('button[aria-label="Delete Showroom"]') as HTMLElement);
    expect(browser.confirm).toHaveBeenLastCalledWith("Delete Hub Type 'Showroom'?");
    expect(JSON.parse(localStorage.getItem('erp_hub_types') ?? '[]')).toEqual(['Sub-Godown']);
    expect(view.container.ownerDocument.querySelector('button[aria-label="Delete Sub-Godown"]')).toBeNull();
  });
});
