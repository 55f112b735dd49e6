// One fetch of a report screen, the way every such screen does it: the
// loading flag on while it runs, only the latest request's answer applied
// (a slow answer to an older one is dropped), a failed request written to
// the console under the screen's label.

import { useCallback, useRef, useState } from 'react';
import type { Answer } from '../serverCalls';
import { useLatestRequest } from './useReportScreen';

export interface ReportLoaderOptions<Args extends unknown[]> {
  request(...args: Args): Promise<Answer>;
  /** Applies the answer of the latest request. */
  onAnswer(answer: Answer): void;
  /** The console label of a failed request. */
  failureLabel: string;
  /** What a failed request leaves on screen (nothing changes without it). */
  onFailure?(): void;
  /** For a screen that fetches as it opens: no "nothing found" before the first answer. */
  loadingAtFirst?: boolean;
}

export function useReportLoader<Args extends unknown[]>(
  options: ReportLoaderOptions<Args>,
): { loading: boolean; load(...args: Args): Promise<void> } {
  const [loading, setLoading] = useState(options.loadingAtFirst === true);
  const requests = useLatestRequest();
  // The callbacks are usually inline arrows; the latest ones are used.
  const current = useRef(options);
  current.current = options;

  const load = useCallback(
    async (...args: Args) => {
      const ticket = requests.next();
      setLoading(true);
      try {
        const answer = await current.current.request(...args);
        if (requests.isLatest(ticket)) current.current.onAnswer(answer);
      } catch (error) {
        console.error(current.current.failureLabel, error);
        if (requests.isLatest(ticket)) current.current.onFailure?.();
      } finally {
        if (requests.isLatest(ticket)) setLoading(false);
      }
    },
    [requests],
  );
  return { loading, load };
}
