// The tab strip of a report with several sheets (final accounts, GST
// returns): one button per tab, the chosen one marked selected. Left out of
// print, where only the sheet shown matters.

interface ReportTabsProps<T extends string> {
  label: string;
  tabs: readonly T[];
  selected: T;
  onSelect: (tab: T) => void;
  /** The text a tab shows, when it is not its id. */
  labelOf?: (tab: T) => string;
}

export function ReportTabs<T extends string>({ label, tabs, selected, onSelect, labelOf }: ReportTabsProps<T>) {
  return (
    <div className="report-tabs no-print" role="tablist" aria-label={label}>
      {tabs.map((tab) => (
        <button
          key={tab}
          className="report-tab"
          type="button"
          role="tab"
          aria-selected={selected === tab}
          onClick={() => onSelect(tab)}
        >
          {labelOf ? labelOf(tab) : tab}
        </button>
      ))}
    </div>
  );
}
