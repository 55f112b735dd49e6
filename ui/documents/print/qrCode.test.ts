import qrcodegen from 'nayuki-qr-code-generator';
import { describe, expect, it, vi } from 'vitest';
import { qrMatrix, qrPath, qrViewSize, QUIET_ZONE } from './qrCode';

// A signed e-invoice QR is a long JWT-like text; this stands in for one.
const SIGNED = `eyJhbGciOiJSUzI1NiJ9.${'eyJkYXRhIjoiSU5WLzAwMS8yNS0yNiJ9'.repeat(20)}.c2lnbmF0dXJl`;

describe('qrMatrix', () => {
  it('has nothing to draw for an empty text', () => {
    expect(qrMatrix('')).toBeNull();
  });

  it.each([
    ['an invoice number', 'INV/001/25-26'],
    ['a signed e-invoice text', SIGNED],
    ['Hindi and the rupee sign', 'भुगतान ₹ 1,864'],
  ])('encodes %s at level M, module for module', (_case, text) => {
    const matrix = qrMatrix(text);
    const reference = qrcodegen.QrCode.encodeText(text, qrcodegen.QrCode.Ecc.MEDIUM);
    expect(matrix?.size).toBe(reference.size);
    const picture = (dark: (x: number, y: number) => boolean) => {
      let bits = '';
      for (let y = 0; y < reference.size; y++) for (let x = 0; x < reference.size; x++) bits += dark(x, y) ? '1' : '0';
      return bits;
    };
    expect(picture((x, y) => matrix?.dark(x, y) ?? false)).toBe(picture((x, y) => reference.getModule(x, y)));
  });

  it('gives up on a text no QR version can hold', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(qrMatrix('x'.repeat(5000))).toBeNull();
    expect(warn).toHaveBeenCalledOnce();
  });
});

describe('qrPath', () => {
  it('draws one square per dark module inside the quiet zone', () => {
    const matrix = qrMatrix('INV/001/25-26');
    if (!matrix) throw new Error('no matrix');
    let dark = 0;
    for (let y = 0; y < matrix.size; y++) for (let x = 0; x < matrix.size; x++) if (matrix.dark(x, y)) dark++;
    const path = qrPath(matrix);
    expect(path.match(/M/g)).toHaveLength(dark);
    // The finder pattern's corner module is dark and sits at the quiet zone's edge.
    expect(path.startsWith(`M${QUIET_ZONE},${QUIET_ZONE}h1v1h-1z`)).toBe(true);
    expect(qrViewSize(matrix)).toBe(matrix.size + 2 * QUIET_ZONE);
  });
});
