import { useMemo } from 'react';
import { qrMatrix, qrPath, qrViewSize } from './qrCode';

/** The signed e-invoice QR, 60 pixels square; nothing when the text cannot be encoded. */
export function QrCodeImage({ text, size = 60 }: { text: string; size?: number }) {
  const matrix = useMemo(() => qrMatrix(text), [text]);
  if (!matrix) return null;
  const side = qrViewSize(matrix);
  return (
    <svg
      className="ip-qr"
      role="img"
      aria-label="E-invoice QR code"
      width={size}
      height={size}
      viewBox={`0 0 ${side} ${side}`}
      shapeRendering="crispEdges"
    >
      <rect width={side} height={side} fill="#ffffff" />
      <path d={qrPath(matrix)} fill="#000000" />
    </svg>
  );
}
