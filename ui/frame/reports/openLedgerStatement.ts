// Opening a party's ledger statement from another report: the statement reads
// the party and the range from these one-shot session keys when it opens.

import type { SetScreen } from '../navigator/screenTypes';
import { SHARED_FROM_KEY, SHARED_PARTY_KEY, SHARED_TO_KEY, writeSession } from './reportSession';

export function openLedgerStatement(setScreen: SetScreen, party: string, range: { from: string; to: string }): void {
  writeSession(SHARED_PARTY_KEY, party);
  writeSession(SHARED_FROM_KEY, range.from);
  writeSession(SHARED_TO_KEY, range.to);
  setScreen('LedgerReport');
}
