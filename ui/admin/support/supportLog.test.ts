import { expect, it } from 'vitest';
import { FIRST_LOG_LINE, logLine, withLine } from './supportLog';

it('the log grows at the top, each line with its time and kind', () => {
  const at = new Date(2026, 3, 1, 10, 15, 2);
  const log = withLine(withLine([FIRST_LOG_LINE], 'info', 'Fetching...', at), 'success', 'Done.', at);
  expect(log).toEqual([
    `[${at.toLocaleTimeString()}] ✅ SUCCESS: Done.`,
    `[${at.toLocaleTimeString()}] ⚙️ INFO: Fetching...`,
    FIRST_LOG_LINE,
  ]);
  expect(logLine('error', 'No.', at)).toBe(`[${at.toLocaleTimeString()}] ❌ ERROR: No.`);
});
