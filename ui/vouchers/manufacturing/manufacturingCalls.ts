// The manufacturing screen's calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../../frame/serverCalls';

export const loadItems = (): Promise<Answer> => callServer(`/api/items/all/${activeCompanyId()}`);

export const loadRecipe = (itemId: string): Promise<Answer> => callServer(`/api/bom/${encodeURIComponent(itemId)}`);

export const saveProduction = (body: unknown): Promise<Answer> =>
  callServer('/api/vouchers/manufacturing', { method: 'POST', body });
