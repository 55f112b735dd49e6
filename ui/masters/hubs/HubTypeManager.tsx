import { useState } from 'react';
import { browser } from '../../frame/browser';
import { Modal } from '../../frame/widgets/Modal';
import { mayDeleteHubType, withHubType } from './hubRecord';

const TITLE = '⚙️ Manage Hub Types';

/** The dialog that keeps the hub types of this PC: add one, delete one while more than one is left. */
export function HubTypeManager({
  types,
  onChange,
  onClose,
}: {
  types: readonly string[];
  onChange(next: string[]): void;
  onClose(): void;
}) {
  const [typed, setTyped] = useState('');
  const add = () => {
    const next = withHubType(types, typed);
    if (!next) return;
    onChange(next);
    setTyped('');
  };
  const remove = (type: string) => {
    if (!browser.confirm(`Delete Hub Type '${type}'?`)) return;
    onChange(types.filter((entry) => entry !== type));
  };
  return (
    <Modal label={TITLE} onClose={onClose}>
      <h2 className="modal-title">{TITLE}</h2>
      <div className="row list-manager-add">
        <input
          className="input"
          type="text"
          autoFocus
          placeholder="E.g. Showroom"
          aria-label="New hub type"
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              add();
            }
          }}
        />
        <button className="btn btn-primary" type="button" onClick={add}>
          Add
        </button>
      </div>
      {types.length === 0 ? (
        <div className="empty-state list-manager-empty">No types added.</div>
      ) : (
        <ul className="list list-manager-entries" aria-label="Hub types">
          {types.map((type) => (
            <li className="list-row list-manager-row" key={type}>
              <span className="list-row-main list-manager-text">{type}</span>
              {mayDeleteHubType(types) && (
                <button className="btn btn-row btn-row-danger" type="button" aria-label={`Delete ${type}`} onClick={() => remove(type)}>
                  Delete
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
