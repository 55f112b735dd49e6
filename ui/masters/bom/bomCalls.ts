// The bill of materials' calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../shared/masterCalls';
import type { RecipeLine } from './bomRecipe';

export const loadItems = (): Promise<Answer> => callServer(`/api/items/all/${activeCompanyId()}`);

export const loadRecipe = (itemId: string): Promise<Answer> => callServer(`/api/bom/${encodeURIComponent(itemId)}`);

export const saveRecipe = (finishedItemId: string, lines: readonly RecipeLine[]): Promise<Answer> =>
  callServer('/api/bom', { method: 'POST', body: { finished_item_id: finishedItemId, raw_materials: lines } });
