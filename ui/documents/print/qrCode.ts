// The e-invoice QR: the signed text the server stored, encoded as it stands at
// error correction level M (what the e-invoice rules ask for), drawn as one SVG
// path so it stays sharp on paper at any printer resolution.

import qrcodegen from 'nayuki-qr-code-generator';

export interface QrMatrix {
  size: number;
  dark(x: number, y: number): boolean;
}

/** The code for `text`, or null when there is nothing to encode or too much for any QR version. */
export function qrMatrix(text: string): QrMatrix | null {
  if (text === '') return null;
  try {
    const code = qrcodegen.QrCode.encodeText(text, qrcodegen.QrCode.Ecc.MEDIUM);
    return { size: code.size, dark: (x, y) => code.getModule(x, y) };
  } catch (error) {
    // A text beyond version 40's capacity: the invoice prints without the code.
    console.warn('the signed QR text could not be encoded', error);
    return null;
  }
}

/** Light modules kept around the code so a scanner finds its edge. */
export const QUIET_ZONE = 2;

/** One path of unit squares, one per dark module, offset by the quiet zone. */
export function qrPath(matrix: QrMatrix): string {
  const parts: string[] = [];
  for (let y = 0; y < matrix.size; y++) {
    for (let x = 0; x < matrix.size; x++) {
      if (matrix.dark(x, y)) parts.push(`M${x + QUIET_ZONE},${y + QUIET_ZONE}h1v1h-1z`);
    }
  }
  return parts.join('');
}

/** The side of the drawing in modules, quiet zone included. */
export function qrViewSize(matrix: QrMatrix): number {
  return matrix.size + 2 * QUIET_ZONE;
}
