import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { button, click, mount, type Mounted } from '../testing/dom';
import type { SetScreen } from '../navigator/screenTypes';
import { AddVoucherButton } from './AddVoucherButton';

let view: Mounted;
let setScreen: ReturnType<typeof vi.fn<SetScreen>>;

beforeEach(async () => {
  setScreen = vi.fn<SetScreen>();
  view = mount();
  await view.render(<AddVoucherButton setScreen={setScreen} />);
});

afterEach(() => view.unmount());

const choices = () => Array.from(view.container.querySelectorAll('[role="menuitem"]')).map((item) => item.textContent);

describe('+ ADD VCH', () => {
  it('opens the list of six vouchers in order, and closes it again', async () => {
    await click(button(view.container, 'ADD VCH'));
    expect(view.text()).toContain('Create New Voucher');
    expect(choices()).toEqual(['🧾Sales', '🛒Purchase', '💰Receipt', '💸Payment', '🏦Contra', '📓Journal']);
    await click(button(view.container, 'ADD VCH'));
    expect(choices()).toEqual([]);
  });

  it('a choice closes the list and opens its screen', async () => {
    await click(button(view.container, 'ADD VCH'));
    await click(button(view.container, 'Contra'));
    expect(setScreen).toHaveBeenCalledWith('Contra');
    expect(choices()).toEqual([]);
  });

  it('a press outside closes the list; one inside does not', async () => {
    await click(button(view.container, 'ADD VCH'));
    await act(async () => button(view.container, 'Journal').dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(choices()).toHaveLength(6);
    await act(async () => document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(choices()).toEqual([]);
  });
});
