import { afterEach, describe, expect, it, vi } from 'vitest';
import { csvCell, csvDownload, csvFileName, csvLine, csvRaw, csvText } from './csvDownload';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('CSV cells', () => {
  it.each<[string, Parameters<typeof csvCell>[0], string]>([
    ['text is quoted', 'Sharma Traders', '"Sharma Traders"'],
    ['inner quotes are doubled', 'The "Best" Shop', '"The ""Best"" Shop"'],
    ['commas stay inside the quotes', 'Indore, MP', '"Indore, MP"'],
    ['empty text', '', '""'],
    ['a missing value is empty text', undefined, '""'],
    ['null is empty text', null, '""'],
    ['numbers are written as figures', 1250.5, '1250.5'],
    ['an impossible number is 0', Number.NaN, '0'],
    ['raw cells as given', csvRaw('18%'), '18%'],
    ['a raw cell that would break the row is quoted', csvRaw('a,"b"'), '"a,""b"""'],
    ['Hindi and the rupee sign pass through', 'मुनीम ₹', '"मुनीम ₹"'],
  ])('%s', (_name, cell, written) => {
    expect(csvCell(cell)).toBe(written);
  });

  it('a line joins cells with commas', () => {
    expect(csvLine(['A', 2, csvRaw('3%')])).toBe('"A",2,3%');
  });

  it('a file is the header, then the rows, each ended by a line feed', () => {
    expect(csvText('Name,Rate', [['Rice', 40], ['Dal', 95]])).toBe('Name,Rate\n"Rice",40\n"Dal",95\n');
  });

  it.each<[string, string]>([
    ['Party_Directory.csv', 'Tavrello_Party_Directory.csv'],
    ['Tavrello_Day_Book.csv', 'Tavrello_Day_Book.csv'],
  ])('%s is saved as %s', (name, saved) => {
    expect(csvFileName(name)).toBe(saved);
  });
});

describe('csvDownload', () => {
  it('hands a UTF-8 CSV blob to a download link under the Tavrello_ name', async () => {
    let blob: Blob | null = null;
    vi.spyOn(URL, 'createObjectURL').mockImplementation((object) => {
      blob = object as Blob;
      return 'blob:test';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const clicked: { download: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ download: this.download, href: this.href });
    });

    csvDownload('Item_Master_Directory.csv', 'Item Name,GST %', [['Rice "Gold"', csvRaw('5%')]]);

    expect(clicked).toEqual([{ download: 'Tavrello_Item_Master_Directory.csv', href: 'blob:test' }]);
    expect(blob!.type).toBe('text/csv;charset=utf-8');
    expect(await blob!.text()).toBe('Item Name,GST %\n"Rice ""Gold""",5%\n');
  });
});
