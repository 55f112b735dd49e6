// The masters' side of the request layer: the frame's server calls, and the
// group records both group lists answer.

export { activeCompanyId, callServer, listOf, SERVER, SERVER_ERROR, type Answer } from '../../frame/serverCalls';

/** A group record as both group lists answer it. */
export interface GroupRecord {
  group_name: string;
  parent_group?: string | null;
  [field: string]: unknown;
}

/** "Parent ➔ Group" for a group under another, else the group's name. */
export function groupLabel(group: GroupRecord): string {
  return group.parent_group ? `${group.parent_group} ➔ ${group.group_name}` : group.group_name;
}

/** Texts with repeats removed (first one kept), sorted in the user's locale order. */
export function uniqueSorted(texts: readonly string[]): string[] {
  return [...new Set(texts)].sort((a, b) => a.localeCompare(b));
}
