// A bar chart of groups of bars: one column per group (a month, a figure),
// one bar per series (a year) in each, scaled against the largest value, as
// the dashboard's year trend draws its bars.

import { barHeight } from '../dashboard/trendBars';
import { formatIndianAmount } from './indianNumber';
import './groupedBars.css';

export interface BarGroup {
  label: string;
  values: readonly number[];
}

/** Bar colours, in series order; more series than colours reuse them. */
const SERIES_TONES = ['#4f46e5', '#e11d48', '#059669', '#d97706', '#2563eb', '#ea580c', '#7c3aed', '#0891b2'];

export function GroupedBars({ label, series, groups }: { label: string; series: readonly string[]; groups: readonly BarGroup[] }) {
  // The largest value, at least 1, so an all-zero chart divides by 1.
  const top = Math.max(1, ...groups.flatMap((group) => group.values));
  const tone = (index: number) => SERIES_TONES[index % SERIES_TONES.length];
  return (
    <figure className="grouped-bars" aria-label={label}>
      <figcaption className="grouped-bars-legend small">
        {series.map((name, index) => (
          <span key={name} className="grouped-bars-key">
            <span className="grouped-bars-dot" style={{ background: tone(index) }} /> {name}
          </span>
        ))}
      </figcaption>
      <div className="grouped-bars-plot" style={{ gridTemplateColumns: `repeat(${Math.max(1, groups.length)}, minmax(0, 1fr))` }}>
        {groups.map((group) => (
          <div key={group.label} className="grouped-bars-column" data-group={group.label}>
            <div className="grouped-bars-bars">
              {group.values.map((value, index) => (
                <span
                  key={series[index] ?? index}
                  className="grouped-bars-bar"
                  style={{ height: `${barHeight(Math.max(0, value), top)}%`, background: tone(index) }}
                  title={`${series[index] ?? ''}: ₹${formatIndianAmount(value)}`}
                  aria-label={`${group.label} ${series[index] ?? ''}: ₹${formatIndianAmount(value)}`}
                />
              ))}
            </div>
            <span className="grouped-bars-label">{group.label}</span>
          </div>
        ))}
      </div>
    </figure>
  );
}
