// CSV exports of masters, registers and reports: UTF-8 text, comma separated,
// line-feed line ends, text cells in double quotes with inner quotes doubled,
// saved through the web view's download under a name beginning "Tavrello_".

/** A cell written exactly as given (numbers, "18%"), unless that would break the line. */
export interface CsvRaw {
  raw: string;
}

export type CsvCell = string | number | null | undefined | CsvRaw;

export const CSV_FILE_PREFIX = 'Tavrello_';

export function csvRaw(raw: string | number): CsvRaw {
  return { raw: String(raw) };
}

function quoted(text: string): string {
  return `"${text.replace(/"/g, '""')}"`;
}

// A raw cell holding a separator, a quote or a line break would split the
// row; quoting it keeps the file readable whatever the caller passed.
const NEEDS_QUOTES = /[",\r\n]/;

export function csvCell(cell: CsvCell): string {
  if (cell === null || cell === undefined) return '""';
  if (typeof cell === 'number') return Number.isFinite(cell) ? String(cell) : '0';
  if (typeof cell === 'object') return NEEDS_QUOTES.test(cell.raw) ? quoted(cell.raw) : cell.raw;
  return quoted(cell);
}

export function csvLine(cells: readonly CsvCell[]): string {
  return cells.map(csvCell).join(',');
}

/** The whole file: the header line as written, then one line per row, each ended by a line feed. */
export function csvText(headerLine: string, rows: readonly (readonly CsvCell[])[]): string {
  return [headerLine, ...rows.map(csvLine)].map((line) => `${line}\n`).join('');
}

/** "Party_Directory.csv" is saved as "Tavrello_Party_Directory.csv". */
export function csvFileName(name: string): string {
  return name.startsWith(CSV_FILE_PREFIX) ? name : `${CSV_FILE_PREFIX}${name}`;
}

/**
 * Hands the text over as a download: the desktop shell saves it under a free
 * name in Downloads, a browser as its own download of that name.
 */
export function saveTextFile(fileName: string, text: string, type = 'text/csv;charset=utf-8'): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its copy once the click returns; a later revoke is only tidiness.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function csvDownload(name: string, headerLine: string, rows: readonly (readonly CsvCell[])[]): void {
  saveTextFile(csvFileName(name), csvText(headerLine, rows));
}
