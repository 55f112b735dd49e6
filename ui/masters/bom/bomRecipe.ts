// The recipe grid of the bill of materials: its lines as the screen holds
// them, what the server answered, and what is sent.

export interface RecipeLine {
  /** Row key: the position from 1. */
  id: number;
  raw_item_id: string;
  name: string;
  qty: string;
}

export const blankLine = (id: number): RecipeLine => ({ id, raw_item_id: '', name: '', qty: '' });

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** The recipe answered by the server, numbered from 1, with an empty line after it; one empty line without a recipe. */
export function linesFromAnswer(success: boolean, data: unknown): RecipeLine[] {
  if (!success || !Array.isArray(data) || data.length === 0) return [blankLine(1)];
  const lines = data.map((entry: Record<string, unknown>, index) => ({
    id: index + 1,
    raw_item_id: text(entry.raw_item_id),
    name: text(entry.item_name),
    qty: text(entry.quantity),
  }));
  return [...lines, blankLine(lines.length + 1)];
}

/** A changed line; changing the last line to something appends an empty one. */
export function withLineChange(lines: readonly RecipeLine[], index: number, change: Partial<RecipeLine>, value: string): RecipeLine[] {
  const next = lines.map((line, position) => (position === index ? { ...line, ...change } : line));
  if (index === lines.length - 1 && value !== '') next.push(blankLine(Math.max(...next.map((line) => line.id)) + 1));
  return next;
}

/** Without the line, unless it is the only one. */
export function withoutLine(lines: readonly RecipeLine[], index: number): RecipeLine[] {
  return lines.length > 1 ? lines.filter((_line, position) => position !== index) : [...lines];
}

/** The lines worth saving: a raw material and a quantity above 0. */
export function linesToSave(lines: readonly RecipeLine[]): RecipeLine[] {
  return lines.filter((line) => line.raw_item_id !== '' && Number(line.qty) > 0);
}
