// The text half of every master list's search: a piece of text found within
// one of the fields people look for. Each master names its fields (and adds
// its own rules, such as amount comparisons, around this).

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** Whether `search` (case aside, blanks around ignored) lies within one of the fields; an empty search passes. */
export function fieldsContain(fields: readonly unknown[], search: string): boolean {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return true;
  // One field per line, so a search never matches across the seam of two fields.
  return fields.map(text).join('\n').toLowerCase().includes(wanted);
}

/** The records that pass `passes`, in their order. */
export function recordsPassing<T>(records: readonly T[], search: string, passes: (record: T, search: string) => boolean): T[] {
  return records.filter((record) => passes(record, search));
}
