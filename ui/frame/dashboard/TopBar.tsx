import { useEffect, useRef, useState } from 'react';
import type { DateRange } from '../dates';
import type { Hub } from '../navigator/screenTypes';
import { clockText, formatDayMonthYear } from './dashboardDates';

export interface TopBarProps {
  menuOpen: boolean;
  onOpenMenu(): void;
  period: DateRange;
  onOpenPeriod(): void;
  hubsEnabled: boolean;
  hubs: readonly Hub[];
  activeHub: Hub | null;
  onChooseHub(hub: Hub): void;
  onManageHubs(): void;
  currentDate: string;
  fullScreen: boolean;
  onToggleFullScreen(): void;
  onQuit(): void;
}

/** The running clock, renewed every second. */
function Clock() {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), 1000);
    return () => window.clearInterval(timer);
  }, []);
  return <span className="dash-clock">{clockText(now)}</span>;
}

function HubCard({ hubs, activeHub, onChooseHub, onManageHubs }: Pick<TopBarProps, 'hubs' | 'activeHub' | 'onChooseHub' | 'onManageHubs'>) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  // A press anywhere else closes the list, as any drop-down does.
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown);
    return () => document.removeEventListener('pointerdown', onPointerDown);
  }, [open]);

  return (
    <div className="dash-hub" ref={box}>
      <button className="dash-card dash-card-button" type="button" aria-expanded={open} onClick={() => setOpen((shown) => !shown)}>
        <span className="dash-card-icon" aria-hidden="true">
          📍
        </span>
        <span className="dash-card-text">
          <span className="dash-card-caption">Active Hub / Location</span>
          <span className="dash-card-value">{activeHub?.hub_name || 'Main Branch'}</span>
        </span>
        <span className="dash-card-caret" aria-hidden="true">
          ▼
        </span>
      </button>
      {open && (
        <div className="dash-popover" role="listbox" aria-label="Select Working Hub">
          <div className="dash-popover-title">Select Working Hub</div>
          {hubs.length === 0 && <div className="dash-popover-empty muted small">No hubs found</div>}
          {hubs.map((hub) => {
            const active = activeHub !== null && String(activeHub.hub_id) === String(hub.hub_id);
            return (
              <button
                key={String(hub.hub_id)}
                className={active ? 'dash-hub-option active' : 'dash-hub-option'}
                type="button"
                role="option"
                aria-selected={active}
                onClick={() => {
                  onChooseHub(hub);
                  setOpen(false);
                }}
              >
                <span className="dash-hub-name">{hub.hub_name}</span>
                <span className="dash-hub-type muted small">{hub.hub_type}</span>
                {active && <span className="dash-hub-tick">✓</span>}
              </button>
            );
          })}
          <button className="btn btn-link dash-popover-link" type="button" onClick={onManageHubs}>
            + Manage Hubs
          </button>
        </div>
      )}
    </div>
  );
}

export function TopBar(props: TopBarProps) {
  return (
    <header className="dash-topbar">
      {!props.menuOpen && (
        <button className="btn btn-icon dash-menu-button" type="button" title="Show Menu (Alt+M)" aria-label="Show Menu" onClick={props.onOpenMenu}>
          ☰
        </button>
      )}
      <button className="dash-card dash-card-button" type="button" aria-label="Current Period" onClick={props.onOpenPeriod}>
        <span className="dash-card-text">
          <span className="dash-card-caption">
            Current Period <kbd className="kbd">Alt+F2</kbd>
          </span>
          <span className="dash-card-value dash-period">
            {formatDayMonthYear(props.period.from)} <span className="muted">to</span> {formatDayMonthYear(props.period.to)}
          </span>
        </span>
      </button>
      {props.hubsEnabled && (
        <HubCard hubs={props.hubs} activeHub={props.activeHub} onChooseHub={props.onChooseHub} onManageHubs={props.onManageHubs} />
      )}
      <div className="dash-card dash-date" aria-label="Current Date">
        <span className="dash-card-text">
          <span className="dash-card-caption">Current Date</span>
          <span className="dash-card-value">{formatDayMonthYear(props.currentDate)}</span>
          <Clock />
        </span>
      </div>
      <div className="dash-topbar-actions">
        <button className="btn btn-secondary btn-small" type="button" title="Toggle Full Screen" onClick={props.onToggleFullScreen}>
          ⛶ Full Screen
        </button>
        <button className="btn btn-secondary btn-small btn-danger-text" type="button" onClick={props.onQuit}>
          🚪 Quit
        </button>
      </div>
    </header>
  );
}
