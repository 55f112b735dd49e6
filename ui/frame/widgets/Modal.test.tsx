import { useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Modal } from './Modal';
import { button, click, mount, pressKey, type Mounted } from '../testing/dom';

let view: Mounted;
beforeEach(() => {
  view = mount();
});
afterEach(() => view.unmount());

/** A page with a button that opens a dialog, as the screens use it. */
function Page({ withFields = true, autoFocusSecond = false }: { withFields?: boolean; autoFocusSecond?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <div>
      <button type="button" onClick={() => setOpen(true)}>
        Open bills
      </button>
      <button type="button">Behind</button>
      {open && (
        <Modal label="Bills" onClose={() => setOpen(false)}>
          {withFields && (
            <>
              <select aria-label="Type of Ref">
                <option>Agst Ref</option>
              </select>
              <input aria-label="Amount" autoFocus={autoFocusSecond} />
            </>
          )}
          <button type="button" onClick={() => setOpen(false)}>
            Done ✓
          </button>
        </Modal>
      )}
    </div>
  );
}

async function openFrom(page: ReactElement) {
  await view.render(page);
  const opener = button(view.container, 'Open bills');
  opener.focus();
  await click(opener);
  return opener;
}

const dialog = () => view.container.querySelector<HTMLElement>('[role="dialog"]')!;

describe('Modal focus', () => {
  it('takes the focus on its first field, not the ✕ before it, and gives it back to the opener on Done', async () => {
    const opener = await openFrom(<Page />);
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Type of Ref');
    await click(button(dialog(), 'Done ✓'));
    expect(view.container.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('gives the focus back when Escape closes it', async () => {
    const opener = await openFrom(<Page />);
    expect(dialog().contains(document.activeElement)).toBe(true);
    await pressKey({ key: 'Escape' });
    expect(view.container.querySelector('[role="dialog"]')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('leaves the focus with a field that took it itself', async () => {
    await openFrom(<Page autoFocusSecond />);
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Amount');
  });

  it('with nothing but its buttons, starts on the first of them', async () => {
    await openFrom(<Page withFields={false} />);
    expect(document.activeElement?.textContent).toBe('Done ✓');
  });

  it('keeps Tab inside: from the last stop to the first, and Shift+Tab back round', async () => {
    await openFrom(<Page />);
    const done = button(dialog(), 'Done ✓');
    done.focus();
    const forward = await pressKey({ key: 'Tab' }, done);
    expect(forward.defaultPrevented).toBe(true);
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Close');
    const back = await pressKey({ key: 'Tab', shiftKey: true });
    expect(back.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(done);
  });
});
