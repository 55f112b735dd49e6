// Reading the answers of the report calls: the envelope's flag and message,
// and the call's own keys, which a server may put beside `data` or inside it.

export interface ReportAnswer {
  success: boolean;
  message: string;
  data: unknown;
  body: Record<string, unknown>;
}

export const SERVER = 'http://127.0.0.1:5000';

export async function readAnswer(response: Response): Promise<ReportAnswer> {
  const parsed: unknown = await response.json();
  const body = parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
  return {
    success: body.success === true,
    message: typeof body.message === 'string' ? body.message : '',
    data: body.data,
    body,
  };
}

/** A key of the answer: at the top level, else inside an object `data`. */
export function answerKey(answer: ReportAnswer, key: string): unknown {
  if (key in answer.body) return answer.body[key];
  const data = answer.data;
  if (data && typeof data === 'object' && !Array.isArray(data)) return (data as Record<string, unknown>)[key];
  return undefined;
}

export function arrayOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}
