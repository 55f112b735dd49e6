import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeServer } from '../../frame/testing/dom';
import { backgroundSendBody, drawCaptureAndSend } from './backgroundWhatsApp';

const printData = {
  invoice: { vch_type: 'Sales', title: 'Tax Invoice', invoice_number: 'INV/21', party_name: 'Verma & Sons', total_amount: 2360 },
  items: '[{"item_name":"Copper Wire","qty":4,"unit":"Mtr","rate":500,"tax_percent":18}]' as unknown as Record<string, unknown>[],
};
const options = { phone: '9826012345', partyText: 'Verma' };

// The hidden drawing renders on its own, as in the page, not under act():
// React must schedule its updates itself here.
const actFlag = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };

beforeEach(() => {
  localStorage.setItem('active_company_id', '6');
  actFlag.IS_REACT_ACT_ENVIRONMENT = false;
});

afterEach(() => {
  actFlag.IS_REACT_ACT_ENVIRONMENT = true;
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('backgroundSendBody', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['names from the print data', printData.invoice, { party_name: 'Verma & Sons', vch_no: 'INV/21', vch_type: 'Tax Invoice', grand_total: 2360 }],
    ['the typed party and vch_no when the invoice has less', { vch_type: 'Sales', vch_no: '9' }, { party_name: 'Verma', vch_no: '9', vch_type: 'Sales' }],
  ])('%s', (_case, invoice, expected) => {
    expect(backgroundSendBody(invoice, options, 'data:image/jpeg;base64,QQ==')).toEqual({
      company_id: 6,
      phone: '9826012345',
      grand_total: undefined,
      base64_pdf: 'data:image/jpeg;base64,QQ==',
      ...expected,
    });
  });
});

describe('drawCaptureAndSend', () => {
  it('draws the invoice out of sight, captures that drawing, removes it and posts the picture', async () => {
    const server = fakeServer({
      'GET /api/company/6': () => ({ success: true, data: { company_name: 'Shree Electricals', state: 'Madhya Pradesh' }, message: '' }),
      'POST /api/smart/send-invoice-wa': () => ({ success: true, data: null, message: 'Sent' }),
    });
    const captured: string[] = [];
    const capture = vi.fn(async (area: HTMLElement) => {
      captured.push(area.textContent ?? '');
      expect(area.closest('.ip-offscreen')).not.toBeNull();
      return 'data:image/jpeg;base64,/9j/';
    });
    // Captured once the profile asked for has reached the hidden drawing.
    const waitForDrawing = () =>
      vi.waitFor(() => expect(document.querySelector('.ip-offscreen')?.textContent).toContain('Shree Electricals'), {
        timeout: 10_000,
      });
    await drawCaptureAndSend(printData, options, { waitForDrawing, capture });

    expect(captured).toHaveLength(1);
    expect(captured[0]).toContain('Copper Wire');
    expect(captured[0]).toContain('Shree Electricals');
    expect(captured[0]).toContain('TWO THOUSAND THREE HUNDRED AND SIXTY ONLY');
    expect(document.querySelector('.ip-offscreen')).toBeNull();
    const post = server.requests.find((request) => request.method === 'POST');
    expect(post?.body).toMatchObject({ company_id: 6, vch_no: 'INV/21', base64_pdf: 'data:image/jpeg;base64,/9j/' });
  });

  it('a failed capture is only logged, sends nothing and leaves nothing behind', async () => {
    const server = fakeServer({});
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await expect(
      drawCaptureAndSend(printData, options, {
        waitForDrawing: () => Promise.resolve(),
        capture: () => Promise.reject(new Error('no canvas')),
      }),
    ).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalled();
    expect(server.requests.filter((request) => request.method === 'POST')).toEqual([]);
    expect(document.querySelector('.ip-offscreen')).toBeNull();
  });
});
