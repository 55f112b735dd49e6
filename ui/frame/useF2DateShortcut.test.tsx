import { useRef } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, pressKey, type Mounted } from './testing/dom';
import { useF2DateShortcut } from './useF2DateShortcut';

function EntryScreen({ withDate }: { withDate: boolean }) {
  const dateRef = useRef<HTMLInputElement>(null);
  useF2DateShortcut(dateRef);
  return (
    <form>
      <input aria-label="Party" />
      {withDate && <input aria-label="Date" type="date" ref={dateRef} />}
    </form>
  );
}

let view: Mounted;
beforeEach(() => {
  view = mount();
});
afterEach(() => view.unmount());

describe('F2 date shortcut', () => {
  it.each([
    ['without modifiers', {}],
    ['with Ctrl and Shift', { ctrlKey: true, shiftKey: true }],
  ])('%s: takes the key, focuses the date and opens its picker', async (_title, modifiers) => {
    await view.render(<EntryScreen withDate />);
    const date = view.container.querySelector('input[aria-label="Date"]') as HTMLInputElement;
    const showPicker = vi.fn();
    date.showPicker = showPicker;
    (view.container.querySelector('input[aria-label="Party"]') as HTMLInputElement).focus();

    const event = await pressKey({ key: 'F2', code: 'F2', ...modifiers });

    expect(event.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(date);
    expect(showPicker).toHaveBeenCalledOnce();
  });

  it('a picker that refuses to open is ignored', async () => {
    await view.render(<EntryScreen withDate />);
    const date = view.container.querySelector('input[aria-label="Date"]') as HTMLInputElement;
    date.showPicker = () => {
      throw new DOMException('not allowed', 'NotAllowedError');
    };
    await pressKey({ key: 'F2', code: 'F2' }, document.body);
    expect(document.activeElement).toBe(date);
  });

  it('a screen without its date input leaves the key alone', async () => {
    await view.render(<EntryScreen withDate={false} />);
    const event = await pressKey({ key: 'F2', code: 'F2' }, document.body);
    expect(event.defaultPrevented).toBe(false);
  });

  it('stops listening when the screen goes', async () => {
    await view.render(<EntryScreen withDate />);
    await view.render(<p>elsewhere</p>);
    const event = await pressKey({ key: 'F2', code: 'F2' }, document.body);
    expect(event.defaultPrevented).toBe(false);
  });
});
