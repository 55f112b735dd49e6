import { useRef, useState, type FormEvent } from 'react';
import type { DateRange } from '../dates';
import { useF2DateShortcut } from '../useF2DateShortcut';
import { Modal } from '../widgets/Modal';

/** "📅 Change Period": both dates required; F2 jumps to "To". */
export function PeriodDialog({ period, onApply, onClose }: { period: DateRange; onApply(period: DateRange): void; onClose(): void }) {
  const [from, setFrom] = useState(period.from);
  const [to, setTo] = useState(period.to);
  const toInput = useRef<HTMLInputElement>(null);
  useF2DateShortcut(toInput);

  const apply = (event: FormEvent) => {
    event.preventDefault();
    onApply({ from, to });
  };

  return (
    <Modal label="Change Period" onClose={onClose}>
      <form className="stack" onSubmit={apply}>
        <h2 className="modal-title">📅 Change Period</h2>
        <label className="field">
          <span className="field-label">From</span>
          <input className="input" type="date" required value={from} onChange={(event) => setFrom(event.target.value)} />
        </label>
        <label className="field">
          <span className="field-label">To</span>
          <input ref={toInput} className="input" type="date" required value={to} onChange={(event) => setTo(event.target.value)} />
        </label>
        <button className="btn btn-primary btn-block" type="submit">
          Apply Period
        </button>
      </form>
    </Modal>
  );
}
