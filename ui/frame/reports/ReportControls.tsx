// Small controls the report screens share: the range form, the view switch,
// the period choice and the button that leaves the in-page full screen.

import type { FormEvent, ReactNode } from 'react';
import { SUMMARY_PERIODS, type SummaryPeriod } from './periodSummary';

export function RangeForm({
  fromLabel,
  toLabel,
  submitLabel,
  fromDate,
  toDate,
  onFromDate,
  onToDate,
  loading,
  onSubmit,
}: {
  fromLabel: string;
  toLabel: string;
  submitLabel: string;
  fromDate: string;
  toDate: string;
  onFromDate(date: string): void;
  onToDate(date: string): void;
  loading: boolean;
  onSubmit(): void;
}) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    // Both ends are needed; the date fields also say so themselves (required).
    if (!fromDate || !toDate) return;
    onSubmit();
  };
  return (
    <form className="range-form" aria-label="Period" onSubmit={submit}>
      <label>
        {fromLabel}
        <input className="input" type="date" required value={fromDate} onChange={(event) => onFromDate(event.target.value)} />
      </label>
      <label>
        {toLabel}
        <input className="input" type="date" required value={toDate} onChange={(event) => onToDate(event.target.value)} />
      </label>
      <button className="btn btn-primary btn-small" type="submit" disabled={loading}>
        {loading ? '⏳' : submitLabel}
      </button>
    </form>
  );
}

export type ReportView = 'Detailed' | 'Summary';

export function ViewSwitch({ view, onView }: { view: ReportView; onView(view: ReportView): void }) {
  return (
    <div className="view-switch" role="group" aria-label="View">
      {(['Summary', 'Detailed'] as const).map((option) => (
        <button
          key={option}
          className="btn view-switch-option"
          type="button"
          aria-pressed={view === option}
          onClick={() => onView(option)}
        >
          {option}
        </button>
      ))}
    </div>
  );
}

export function PeriodChoice({ period, onPeriod }: { period: SummaryPeriod; onPeriod(period: SummaryPeriod): void }) {
  return (
    <select
      className="input"
      aria-label="Summary period"
      value={period}
      onChange={(event) => onPeriod(event.target.value as SummaryPeriod)}
    >
      {SUMMARY_PERIODS.map((option) => (
        <option key={option} value={option}>
          {option}
        </option>
      ))}
    </select>
  );
}

export function FullScreenExit({ onExit }: { onExit(): void }) {
  return (
    <button className="btn btn-danger btn-small full-screen-exit no-print" type="button" onClick={onExit}>
      ❌ (Esc)
    </button>
  );
}

/** A block that is hidden on screen and printed above the table. */
export function PrintTitle({ children }: { children: ReactNode }) {
  return <div className="print-only print-title">{children}</div>;
}

/** Prints the page through the web view's own dialog. */
export function printPage(): void {
  window.print();
}
