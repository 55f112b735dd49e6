// The picture of an invoice that goes out by WhatsApp: the A4 box drawn at one
// and a half times its screen size (sharp enough to read a GSTIN on a phone)
// on white paper, as a JPEG data address.

import { toJpeg } from 'html-to-image';

export const CAPTURE_PIXEL_RATIO = 1.5;
export const CAPTURE_QUALITY = 0.9;

/** Resolves to "data:image/jpeg;base64,..." of `invoiceArea`. */
export function captureInvoiceImage(invoiceArea: HTMLElement): Promise<string> {
  return toJpeg(invoiceArea, {
    pixelRatio: CAPTURE_PIXEL_RATIO,
    quality: CAPTURE_QUALITY,
    backgroundColor: '#ffffff',
    // The page's web fonts are the system's own; fetching font files for the
    // picture would only slow it down.
    skipFonts: true,
  });
}
