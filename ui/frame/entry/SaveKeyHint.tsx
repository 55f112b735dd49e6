/** The save key, as the save button of every entry screen shows it. */
export const SAVE_KEY_LABEL = 'Ctrl+Enter';

/**
 * Drawn inside the save button. Hidden from the button's accessible name,
 * which stays the action ("💾 Save"); the button announces the key through
 * `aria-keyshortcuts` instead (see SAVE_KEY_SHORTCUT).
 */
export function SaveKeyHint() {
  return (
    <kbd className="kbd save-key" aria-hidden="true">
      {SAVE_KEY_LABEL}
    </kbd>
  );
}

export const SAVE_KEY_SHORTCUT = 'Control+Enter';
