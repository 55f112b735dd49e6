import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Answer } from '../serverCalls';
import { button, click, mount, settle, type Mounted } from '../testing/dom';
import { useReportLoader } from './useReportLoader';

let view: Mounted;
beforeEach(() => {
  view = mount();
});
afterEach(() => {
  view.unmount();
  vi.restoreAllMocks();
});

const answer = (data: string): Answer => ({ success: true, message: '', data, body: {} });

/** Two requests whose answers the test releases in any order. */
function Harness({ release, shown }: { release: Map<string, (value: Answer | Error) => void>; shown: string[] }) {
  const { loading, load } = useReportLoader({
    request: (name: string) =>
      new Promise<Answer>((resolve, reject) => release.set(name, (value) => (value instanceof Error ? reject(value) : resolve(value)))),
    onAnswer: (got) => shown.push(String(got.data)),
    failureLabel: 'test fetch failed',
    onFailure: () => shown.push('failed'),
    loadingAtFirst: true,
  });
  return (
    <>
      <output>{loading ? 'loading' : 'idle'}</output>
      <button type="button" onClick={() => void load('first')}>first</button>
      <button type="button" onClick={() => void load('second')}>second</button>
    </>
  );
}

describe('report loader', () => {
  it.each([
    ['the older answer arriving last is dropped', ['second', 'first'], ['second']],
    ['answers in order: only the latest applies', ['first', 'second'], ['second']],
  ])('%s', async (_name, order, applied) => {
    const release = new Map<string, (value: Answer | Error) => void>();
    const shown: string[] = [];
    await view.render(<Harness release={release} shown={shown} />);
    expect(view.text()).toContain('loading');
    await click(button(view.container, 'first'));
    await click(button(view.container, 'second'));
    for (const name of order) release.get(name)?.(answer(name));
    await settle();
    expect(shown).toEqual(applied);
    expect(view.text()).toContain('idle');
  });

  it('a failed latest request is logged and handed to onFailure', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const release = new Map<string, (value: Answer | Error) => void>();
    const shown: string[] = [];
    await view.render(<Harness release={release} shown={shown} />);
    await click(button(view.container, 'first'));
    release.get('first')?.(new Error('no server'));
    await settle();
    expect(shown).toEqual(['failed']);
    expect(log).toHaveBeenCalledWith('test fetch failed', expect.any(Error));
  });
});
