// The part of the main menu one user sees: sections and entries whose
// conditions hold for the role, the granted screens, the settings and the
// company's nature. Drawn from the same table the keyboard takes its gates
// from, so the menu and the keys never disagree.

import { conditionHolds, type MenuVisibility } from './gates';
import { MENU_SECTIONS, type MenuEntry, type MenuSection } from './menuDefinitions';

export interface VisibleSection {
  section: MenuSection;
  group: { title: string; entries: MenuEntry[] } | null;
  entries: MenuEntry[];
}

/**
 * Sections in menu order with only their shown entries. A section left with
 * nothing to offer is dropped: a heading over an empty list only confuses.
 */
export function visibleMenu(context: MenuVisibility, sections: readonly MenuSection[] = MENU_SECTIONS): VisibleSection[] {
  const shown = (entry: MenuEntry) => conditionHolds(entry.when, context);
  const result: VisibleSection[] = [];
  for (const section of sections) {
    if (!conditionHolds(section.when, context)) continue;
    const groupEntries = section.group?.entries.filter(shown) ?? [];
    const group = section.group && groupEntries.length > 0 ? { title: section.group.title, entries: groupEntries } : null;
    const entries = section.entries.filter(shown);
    if (group === null && entries.length === 0) continue;
    result.push({ section, group, entries });
  }
  return result;
}

/** Every entry one user sees, group entries first within their section. */
export function visibleEntries(context: MenuVisibility, sections: readonly MenuSection[] = MENU_SECTIONS): MenuEntry[] {
  return visibleMenu(context, sections).flatMap(({ group, entries }) => [...(group?.entries ?? []), ...entries]);
}
