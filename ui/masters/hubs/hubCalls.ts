// The hub master's calls to the accounting server.

import { activeCompanyId, callServer, type Answer } from '../shared/masterCalls';
import type { HubForm } from './hubRecord';

export function loadHubs(): Promise<Answer> {
  return callServer(`/api/hubs/all/${activeCompanyId()}`);
}

/** POST for a new hub, PUT for an altered one; the record goes exactly as the form holds it. */
export function saveHub(form: HubForm, altering: boolean): Promise<Answer> {
  if (!altering) return callServer('/api/hubs', { method: 'POST', body: form });
  return callServer(`/api/hubs/${encodeURIComponent(String(form.hub_id))}`, { method: 'PUT', body: form });
}
