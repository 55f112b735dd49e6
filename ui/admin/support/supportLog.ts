// The support console's terminal log: newest line first.

export type LogKind = 'info' | 'success' | 'error';

const PREFIX: Record<LogKind, string> = {
  info: '⚙️ INFO:',
  success: '✅ SUCCESS:',
  error: '❌ ERROR:',
};

export const FIRST_LOG_LINE = '[System] Admin Support Terminal Initialized...';

/** "[10:15:02 AM] ✅ SUCCESS: message", the time of day in the PC's own form. */
export function logLine(kind: LogKind, message: string, at: Date = new Date()): string {
  return `[${at.toLocaleTimeString()}] ${PREFIX[kind]} ${message}`;
}

export function withLine(log: readonly string[], kind: LogKind, message: string, at?: Date): string[] {
  return [logLine(kind, message, at), ...log];
}
