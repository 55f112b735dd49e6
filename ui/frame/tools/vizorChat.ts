// The assistant chat's conversation: what each action adds to the messages.
// Kept apart from the panel so the flow can be checked without a browser.

export interface ChatMessage {
  sender: 'bot' | 'user';
  text: string;
}

export const GREETING: ChatMessage = { sender: 'bot', text: 'Hello Boss! 🙏 I am your Kovu Vizor.' };
export const TODAYS_SALES_QUESTION = 'आज की टोटल सेल कितनी है?';
export const RESTOCK_QUESTION = 'मुनीम जी, चेक करो कौन सा माल खत्म हो रहा है? आर्डर बनाना है क्या?';
export const ASK_FAILED = 'Oops, something went wrong!';
export const BRAIN_OFFLINE = 'Brain is offline! 😅 Please check backend connection.';
export const STOCK_ALL_GOOD =
  'सब एकदम बढ़िया है बॉस! 🎉 पिछले 30 दिन की सेल्स के हिसाब से अभी कोई भी अर्जेंट माल मंगवाने की ज़रूरत नहीं है।';
export const STOCK_FAILED = 'माफ़ करना बॉस! स्टॉक चेक करने में एरर आ गया। 😅';

/** Sends a JSON body to an accounting server path and answers the response. */
export type PostJson = (path: string, body: unknown) => Promise<Response>;

interface RestockLine {
  item_name?: unknown;
  suggested_qty?: unknown;
  unit?: unknown;
  last_rate?: unknown;
}

interface RestockAnswer {
  success?: unknown;
  raw_data?: unknown;
  grouped_orders?: unknown;
  total_estimated_cost?: unknown;
}

const INDIAN = new Intl.NumberFormat('en-IN');

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

/** The bot's restock message for a successful answer with items to order. */
export function restockMessage(answer: RestockAnswer): string {
  const items = Array.isArray(answer.raw_data) ? answer.raw_data : [];
  let message =
    `🚨 *Stock Alert Boss!*\nकुल ${items.length} आइटम खत्म होने वाले हैं। ` +
    'पिछले 30 दिन की सेल्स की रफ़्तार के हिसाब से आपको ये माल मंगवा लेना चाहिए:\n\n';
  const groups = answer.grouped_orders && typeof answer.grouped_orders === 'object' ? answer.grouped_orders : {};
  for (const [supplier, lines] of Object.entries(groups as Record<string, unknown>)) {
    message += `🏢 *Supplier:* ${supplier}\n`;
    for (const line of (Array.isArray(lines) ? lines : []) as RestockLine[]) {
      message += `🔹 ${text(line.item_name)} - Qty: ${text(line.suggested_qty)} ${text(line.unit)} (पिछला रेट: ₹${text(line.last_rate)})\n`;
    }
    message += '\n';
  }
  const cost = Number(answer.total_estimated_cost);
  message +=
    `💡 *Total Estimated Cost: ₹${INDIAN.format(Number.isFinite(cost) ? cost : 0)}*\n\n` +
    'क्या मैं इन सप्लायर्स के नाम से Purchase Order (Draft) सेव कर दूँ ताकि आप रेट चेक करके भेज सकें?';
  return message;
}

/** The bot's reply to a question. */
export async function askVizor(post: PostJson, question: string, apiKey: string, companyId: number): Promise<string> {
  try {
    const response = await post('/api/smart/ask-vizor', { question, apiKey, company_id: companyId });
    const answer = (await response.json()) as { success?: unknown; answer?: unknown };
    if (answer.success === true) return text(answer.answer);
    return typeof answer.answer === 'string' && answer.answer !== '' ? answer.answer : ASK_FAILED;
  } catch {
    return BRAIN_OFFLINE;
  }
}

/** The bot's reply to the restock button. */
export async function predictRestock(post: PostJson, companyId: number): Promise<string> {
  try {
    const response = await post('/api/smart/inventory-predictor', { company_id: companyId });
    const answer = (await response.json()) as RestockAnswer;
    const items = Array.isArray(answer.raw_data) ? answer.raw_data : [];
    return answer.success === true && items.length > 0 ? restockMessage(answer) : STOCK_ALL_GOOD;
  } catch {
    return STOCK_FAILED;
  }
}
