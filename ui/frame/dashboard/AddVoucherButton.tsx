import { useEffect, useRef, useState } from 'react';
import type { SetScreen } from '../navigator/screenTypes';
import './dashboard.css';

// In this order, each with its own colour, as the reports offer them.
export const NEW_VOUCHER_CHOICES = [
  { icon: '🧾', label: 'Sales', screen: 'Sales', tone: 'indigo' },
  { icon: '🛒', label: 'Purchase', screen: 'Purchase', tone: 'rose' },
  { icon: '💰', label: 'Receipt', screen: 'Receipt', tone: 'green' },
  { icon: '💸', label: 'Payment', screen: 'Payment', tone: 'amber' },
  { icon: '🏦', label: 'Contra', screen: 'Contra', tone: 'blue' },
  { icon: '📓', label: 'Journal', screen: 'Journal', tone: 'slate' },
] as const;

/**
 * "+ ADD VCH": a small list of the vouchers a report's user most often needs
 * next, so a missing entry is made without leaving for the menu. A press
 * anywhere outside closes the list.
 */
export function AddVoucherButton({ setScreen }: { setScreen: SetScreen }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPointerDown);
    return () => document.removeEventListener('mousedown', onPointerDown);
  }, [open]);

  return (
    <div className="add-vch" ref={box}>
      <button className="btn btn-primary btn-small" type="button" aria-expanded={open} onClick={() => setOpen((shown) => !shown)}>
        <span aria-hidden="true">+</span> ADD VCH
      </button>
      {open && (
        <div className="add-vch-list" role="menu" aria-label="Create New Voucher">
          <div className="dash-popover-title">Create New Voucher</div>
          {NEW_VOUCHER_CHOICES.map((choice) => (
            <button
              key={choice.screen}
              className={`add-vch-choice tone-${choice.tone}`}
              type="button"
              role="menuitem"
              onClick={() => {
                setOpen(false);
                setScreen(choice.screen);
              }}
            >
              <span className="add-vch-icon" aria-hidden="true">
                {choice.icon}
              </span>
              <span>{choice.label}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
