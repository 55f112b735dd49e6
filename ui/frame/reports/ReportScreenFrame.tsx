// The chrome around a report: the header bar with "← Back", the title and
// the export, print and full-screen buttons, the floating "❌ (Esc)" while
// the page is in full screen, and the selectable table row. Everything the
// screen draws goes inside.

import type { ReactNode } from 'react';
import { FullScreenExit, printPage } from './ReportControls';
import type { SelectableRowProps } from './useReportScreen';
import type { RowPlace } from './VirtualTable';
import './reports.css';

export interface ReportScreenFrameProps {
  /** The screen's name, as the navigator knows it (the landmark's label). */
  name: string;
  title: ReactNode;
  onBack(): void;
  /** Wording of the back button ("← Back" when none). */
  backLabel?: string;
  /** Without it there is no export button. */
  onExport?: () => void;
  /** Wording of the export and print buttons ("📊 Export", "🖨️ Print" when none). */
  exportLabel?: string;
  printLabel?: string;
  exportDisabled?: boolean;
  printDisabled?: boolean;
  fullScreen: boolean;
  setFullScreen(on: boolean): void;
  /** Wording of the full-screen button while the page is in full screen (none: the button hides). */
  fullScreenExitLabel?: string;
  /** More header controls, after the title. */
  actions?: ReactNode;
  children: ReactNode;
}

export function ReportScreenFrame({
  name,
  title,
  onBack,
  backLabel = '← Back',
  onExport,
  exportLabel = '📊 Export',
  printLabel = '🖨️ Print',
  exportDisabled = false,
  printDisabled = false,
  fullScreen,
  setFullScreen,
  fullScreenExitLabel,
  actions,
  children,
}: ReportScreenFrameProps) {
  return (
    <main className={`screen report-screen${fullScreen ? ' is-full-screen' : ''}`} aria-label={name}>
      {!fullScreen && (
        <header className="screen-header no-print">
          <button className="btn btn-secondary btn-small" type="button" onClick={onBack}>
            {backLabel}
          </button>
          <h1 className="screen-title">{title}</h1>
          <div className="screen-header-extra">
            {actions}
            {onExport && (
              <button className="btn btn-secondary btn-small" type="button" onClick={onExport} disabled={exportDisabled}>
                {exportLabel}
              </button>
            )}
            <button className="btn btn-secondary btn-small" type="button" onClick={printPage} disabled={printDisabled}>
              {printLabel}
            </button>
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setFullScreen(true)}>
              ⛶ Full Screen
            </button>
          </div>
        </header>
      )}
      {fullScreen && (
        <>
          {fullScreenExitLabel && (
            <button className="btn btn-secondary btn-small no-print" type="button" onClick={() => setFullScreen(false)}>
              {fullScreenExitLabel}
            </button>
          )}
          <FullScreenExit onExit={() => setFullScreen(false)} />
        </>
      )}
      <div className="report-body">{children}</div>
    </main>
  );
}

/**
 * A table line that the mouse selects by hovering and opens by a click; the
 * keyboard's selection shows the same way.
 */
export function SelectableRow({
  place,
  row,
  className = '',
  title,
  children,
}: {
  place: RowPlace;
  row: SelectableRowProps;
  className?: string;
  title?: string;
  children: ReactNode;
}) {
  const { ref, ...index } = place;
  return (
    <tr
      ref={ref}
      {...index}
      className={`data-row${row.selected ? ' is-selected' : ''}${className ? ` ${className}` : ''}`}
      aria-selected={row.selected}
      title={title}
      onMouseEnter={row.onSelect}
      onClick={row.onOpen}
    >
      {children}
    </tr>
  );
}
