import type { ReactNode } from 'react';

/**
 * The window in two rows: the screen, which scrolls inside its own row, and
 * the status bar under it with the LAN corner. The corner sits in the layout
 * rather than floating over the screen, so at no window size and no scroll
 * position can it cover a button, a field or a label.
 */
export function StatusFrame({ children, status }: { children: ReactNode; status: ReactNode }) {
  return (
    <div className="app-frame">
      <div className="app-screen">{children}</div>
      <footer className="status-bar">{status}</footer>
    </div>
  );
}
