import { describe, expect, it } from 'vitest';
import {
  ASK_FAILED,
  BRAIN_OFFLINE,
  STOCK_ALL_GOOD,
  STOCK_FAILED,
  askVizor,
  predictRestock,
  restockMessage,
  type PostJson,
} from './vizorChat';

function answering(body: unknown, seen: { path?: string; body?: unknown } = {}): PostJson {
  return async (path, sent) => {
    seen.path = path;
    seen.body = sent;
    return new Response(JSON.stringify(body), { headers: { 'Content-Type': 'application/json' } });
  };
}

const failing: PostJson = async () => {
  throw new TypeError('Failed to fetch');
};

describe('asking the assistant', () => {
  it('sends the question, key and company, and shows the answer', async () => {
    const seen: { path?: string; body?: unknown } = {};
    const reply = await askVizor(answering({ success: true, answer: 'Sales today: ₹1,050.00' }, seen), 'aaj ki sale', '', 3);
    expect(reply).toBe('Sales today: ₹1,050.00');
    expect(seen).toEqual({ path: '/api/smart/ask-vizor', body: { question: 'aaj ki sale', apiKey: '', company_id: 3 } });
  });

  it.each([
    [{ success: false, answer: 'No such party' }, 'No such party'],
    [{ success: false, message: 'bad' }, ASK_FAILED],
  ])('a refusal %j shows %s', async (body, reply) => {
    expect(await askVizor(answering(body), 'x', '', 1)).toBe(reply);
  });

  it('a failed request says the brain is offline', async () => {
    expect(await askVizor(failing, 'x', '', 1)).toBe(BRAIN_OFFLINE);
  });
});

describe('restock prediction', () => {
  const answer = {
    success: true,
    raw_data: [{ item_name: 'Sugar' }, { item_name: 'Rice' }],
    grouped_orders: {
      'Gupta Wholesale': [{ item_name: 'Sugar', suggested_qty: 30, unit: 'Kg', last_rate: 40 }],
      'Mehta & Sons': [{ item_name: 'Rice', suggested_qty: 5, unit: 'Bag', last_rate: 2500 }],
    },
    total_estimated_cost: 13700,
  };

  it('lists every supplier with its items and the cost in Indian grouping', () => {
    expect(restockMessage(answer)).toBe(
      '🚨 *Stock Alert Boss!*\nकुल 2 आइटम खत्म होने वाले हैं। पिछले 30 दिन की सेल्स की रफ़्तार के हिसाब से आपको ये माल मंगवा लेना चाहिए:\n\n' +
        '🏢 *Supplier:* Gupta Wholesale\n🔹 Sugar - Qty: 30 Kg (पिछला रेट: ₹40)\n\n' +
        '🏢 *Supplier:* Mehta & Sons\n🔹 Rice - Qty: 5 Bag (पिछला रेट: ₹2500)\n\n' +
        '💡 *Total Estimated Cost: ₹13,700*\n\nक्या मैं इन सप्लायर्स के नाम से Purchase Order (Draft) सेव कर दूँ ताकि आप रेट चेक करके भेज सकें?',
    );
  });

  it.each([
    ['items to order', answer, restockMessage(answer)],
    ['nothing to order', { success: true, raw_data: [] }, STOCK_ALL_GOOD],
    ['a refusal', { success: false, raw_data: [{}] }, STOCK_ALL_GOOD],
  ])('%s', async (_, body, reply) => {
    expect(await predictRestock(answering(body), 1)).toBe(reply);
  });

  it('a failed request apologises', async () => {
    expect(await predictRestock(failing, 1)).toBe(STOCK_FAILED);
  });
});
