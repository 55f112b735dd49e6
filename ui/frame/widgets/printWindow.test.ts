import { afterEach, describe, expect, it, vi } from 'vitest';
import { escapeHtml, html, openPrintWindow, printPageHtml } from './printWindow';

afterEach(() => {
  vi.restoreAllMocks();
});

describe('print pages', () => {
  it('escapes every value, so typed names print as typed', () => {
    expect(escapeHtml(`<b>Sharma & "Sons"</b> 'x'`)).toBe('&lt;b&gt;Sharma &amp; &quot;Sons&quot;&lt;/b&gt; &#39;x&#39;');
    expect(escapeHtml(null)).toBe('');
    expect(escapeHtml(42)).toBe('42');
  });

  it('a table page: title, heading, count line, escaped cells, safe markup kept', () => {
    const page = printPageHtml({
      title: 'Item Master Directory',
      heading: 'Stock Item Directory',
      subline: 'Total Items: 1',
      headers: ['Item Name', 'Rate'],
      numericColumns: [1],
      rows: [[html('<b>Rice</b>'), '<script>']],
    });
    expect(page).toContain('<title>Item Master Directory</title>');
    expect(page).toContain('<h1>Stock Item Directory</h1>');
    expect(page).toContain('<p class="sub">Total Items: 1</p>');
    expect(page).toContain('<td><b>Rice</b></td><td class="num">&lt;script&gt;</td>');
    expect(page).not.toContain('<script>');
  });

  it('writes the page into a new window and prints it; false when no window opens', () => {
    const written: string[] = [];
    const print = vi.fn();
    const fakeWindow = {
      document: { open: vi.fn(), write: (text: string) => written.push(text), close: vi.fn() },
      focus: vi.fn(),
      print,
    };
    vi.spyOn(window, 'open').mockReturnValueOnce(fakeWindow as unknown as Window).mockReturnValueOnce(null);
    expect(openPrintWindow('<p>page</p>')).toBe(true);
    expect(written).toEqual(['<p>page</p>']);
    expect(print).toHaveBeenCalledOnce();
    expect(openPrintWindow('<p>page</p>')).toBe(false);
  });
});
