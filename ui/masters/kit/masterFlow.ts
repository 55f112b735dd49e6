// The save and delete flow every master shares: the server's answer decides,
// and its message is what the user reads.

import { browser } from '../../frame/browser';
import { SERVER_ERROR, type Answer } from '../shared/masterCalls';

export type SaveOutcome = 'saved' | 'refused' | 'failed';

export interface SaveTexts {
  /** Shows the server's message after a success (some masters just return to their list). */
  announce: boolean;
  /** The text shown after a success instead of the message alone. */
  successText?(message: string): string;
  /** Before the server's message on a refusal; "❌ Error: " unless a master words it otherwise. */
  refusalPrefix?: string;
}

/**
 * Sends a record. A success shows the server's message when `announce` is
 * set; a refusal shows "❌ Error: " and the message; a call that fails
 * outright "Server Error!".
 */
export async function runMasterSave(send: () => Promise<Answer>, texts: SaveTexts): Promise<SaveOutcome> {
  try {
    const answer = await send();
    if (answer.success) {
      const shown = texts.successText ? texts.successText(answer.message) : answer.message;
      if (texts.announce && shown) browser.alert(shown);
      return 'saved';
    }
    browser.alert(`${texts.refusalPrefix ?? '❌ Error: '}${answer.message}`);
    return 'refused';
  } catch {
    browser.alert(SERVER_ERROR);
    return 'failed';
  }
}

/**
 * Deletes a record after the user confirms `question`. The server's message
 * is shown on a refusal, and also on a success when `announce` is set.
 * True when the record is gone.
 */
export async function runMasterDelete(
  question: string,
  remove: () => Promise<Answer>,
  { announce }: { announce: boolean },
): Promise<boolean> {
  if (!browser.confirm(question)) return false;
  try {
    const answer = await remove();
    if (!answer.success || announce) browser.alert(answer.message);
    return answer.success;
  } catch {
    browser.alert(SERVER_ERROR);
    return false;
  }
}
