import type { ReactNode } from 'react';

/** A single card in the middle of the window: the frame of the start screens. */
export function CenteredCard({
  children,
  wide = false,
  label,
}: {
  children: ReactNode;
  wide?: boolean;
  label?: string;
}) {
  return (
    <main className="page-center">
      <section className={wide ? 'card card-wide' : 'card'} aria-label={label}>
        {children}
      </section>
    </main>
  );
}
