import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browser } from '../../frame/browser';
import type { SetScreen } from '../../frame/navigator/screenTypes';
import { button, click, fakeServer, mount, settle, type Mounted } from '../../frame/testing/dom';
import { B2BInbox } from './B2BInbox';

let view: Mounted;
let alerts: string[];

const BILL = {
  id: 7,
  date: '2025-06-12',
  sender_name: 'Kaveri Foods',
  sender_gstin: '27AABCK5678B1ZJ',
  software_source: '',
  invoice_no: 'KF/25/101',
  amount: 10500,
  items: [],
};

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('erp_token', 'token-1');
  localStorage.setItem('active_company_id', '3');
  alerts = [];
  vi.spyOn(browser, 'alert').mockImplementation((message) => alerts.push(message));
  vi.spyOn(console, 'error').mockImplementation(() => {});
  view = mount();
});

afterEach(() => {
  view.unmount();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

/** The server with one pending bill until it is posted or rejected. */
function inboxServer(postAnswer: { success: boolean; message: string }) {
  let pending = [BILL];
  return fakeServer({
    'GET /api/company/3': () => ({ success: true, data: { gstin: '23AAACS1234A1ZA' }, message: '' }),
    'GET /api/edi/sync-inward/23AAACS1234A1ZA': () => ({ success: true, data: pending, message: '', refused_files: [] }),
    'POST /api/edi/post/7': () => {
      if (postAnswer.success) pending = [];
      return { ...postAnswer, data: {} };
    },
    'POST /api/edi/mark-cleared/7': () => {
      pending = [];
      return { success: true, data: {}, message: 'Bill rejected and removed from the inbox.' };
    },
  });
}

async function openReview() {
  await view.render(<B2BInbox screenName="B2BInbox" setScreen={vi.fn<SetScreen>()} />);
  await settle();
  expect(view.text()).toContain('1 Pending');
  expect(view.text()).toContain('B2B'); // an empty source shows as B2B
  await click(button(view.container, 'Review'));
}

describe('B2B inbox', () => {
  it.each([
    ['posting with the paper bill received', true, true],
    ['posting without it', false, true],
    ['a refusal keeps the bill and the dialog', false, false],
  ])('%s', async (_name, ticked, accepted) => {
    const server = inboxServer(accepted ? { success: true, message: 'saved' } : { success: false, message: 'Voucher number KF/25/101 already exists' });
    await openReview();
    const tick = view.container.querySelector<HTMLInputElement>('input[type="checkbox"]');
    if (ticked && tick) await click(tick);
    await click(button(view.container, 'Post to Purchase'));
    await settle();
    const posted = server.requests.find((request) => request.path === '/api/edi/post/7');
    expect(posted?.body).toEqual({ hard_copy_received: ticked });
    if (accepted) {
      expect(alerts).toEqual(['✅ B2B Bill Successfully Saved to Purchase Register!']);
      expect(view.text()).toContain('Inbox is empty! No pending bills. 🎉');
      expect(view.container.querySelector('[role="dialog"]')).toBeNull();
    } else {
      expect(alerts).toEqual(['❌ Failed to save to Purchase: Voucher number KF/25/101 already exists']);
      expect(view.container.querySelector('[role="dialog"]')).not.toBeNull();
    }
  });

  it('rejects only after the confirmation', async () => {
    const server = inboxServer({ success: true, message: '' });
    const confirm = vi.spyOn(browser, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await openReview();
    await click(button(view.container, 'Reject'));
    await settle();
    expect(server.requests.some((request) => request.path === '/api/edi/mark-cleared/7')).toBe(false);
    await click(button(view.container, 'Reject'));
    await settle();
    expect(confirm).toHaveBeenLastCalledWith('Are you sure you want to REJECT and delete this bill from Inbox?');
    expect(alerts).toEqual(['Bill rejected and removed from the inbox.']);
    expect(view.text()).toContain('Inbox is empty! No pending bills. 🎉');
  });
});
