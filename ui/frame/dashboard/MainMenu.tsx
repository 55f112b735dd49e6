import { useEffect, useRef } from 'react';
import { Brand } from '../Brand';
import type { MenuVisibility } from '../menu/gates';
import type { MenuEntry } from '../menu/menuDefinitions';
import { visibleMenu } from '../menu/visibleMenu';

export interface MainMenuProps {
  visibility: MenuVisibility;
  companyName: string;
  onChoose(entry: MenuEntry): void;
  onSwitchCompany(): void;
  onClose(): void;
}

function EntryButton({ entry, onChoose }: { entry: MenuEntry; onChoose(entry: MenuEntry): void }) {
  return (
    <button className="menu-entry" type="button" onClick={() => onChoose(entry)}>
      <span className="menu-entry-label">{entry.label}</span>
      {entry.hint && <kbd className="kbd menu-entry-hint">{entry.hint}</kbd>}
    </button>
  );
}

/** "Gateway of Tavrello": every screen this user may open, by section. */
export function MainMenu({ visibility, companyName, onChoose, onSwitchCompany, onClose }: MainMenuProps) {
  const sections = visibleMenu(visibility);
  const panel = useRef<HTMLDivElement>(null);

  // The keyboard starts on the menu, so arrows and Tab move among its entries
  // right away.
  useEffect(() => {
    panel.current?.focus();
  }, []);

  return (
    <div className="menu-overlay">
      <div className="menu-panel" role="dialog" aria-label="Main Menu" tabIndex={-1} ref={panel}>
        <header className="menu-header">
          <div>
            <h2 className="menu-title">
              Gateway of <Brand />
            </h2>
            <div className="muted small">
              Role: {visibility.role} | Company: {companyName}
            </div>
          </div>
          <div className="menu-header-actions">
            <button className="btn btn-secondary btn-small" type="button" onClick={onSwitchCompany}>
              🔄 Switch Company (Alt+F3)
            </button>
            <button className="btn btn-icon" type="button" title="Close Menu (Alt+M)" aria-label="Close Menu" onClick={onClose}>
              ✖
            </button>
          </div>
        </header>
        <div className="menu-sections">
          {sections.map(({ section, group, entries }) => (
            <section key={section.title} className="menu-section" aria-label={section.title.trim()}>
              <h3 className="menu-section-title">
                {section.icon && <span aria-hidden="true">{section.icon}</span>}
                {section.title}
              </h3>
              {group && (
                <div className="menu-group">
                  <div className="menu-group-title">{group.title}</div>
                  {group.entries.map((entry) => (
                    <EntryButton key={entry.label} entry={entry} onChoose={onChoose} />
                  ))}
                </div>
              )}
              {entries.map((entry) => (
                <EntryButton key={entry.label} entry={entry} onChoose={onChoose} />
              ))}
            </section>
          ))}
        </div>
      </div>
    </div>
  );
}

/** The menu's enabled, visible buttons in page order. */
export function menuButtons(root: ParentNode = document): HTMLButtonElement[] {
  return Array.from(root.querySelectorAll<HTMLButtonElement>('.menu-panel button')).filter((button) => {
    if (button.disabled) return false;
    const box = button.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  });
}

/** Moves the focus one button on or back, wrapping; the first button when none has it. */
export function moveMenuFocus(step: 1 | -1, root: ParentNode = document): void {
  const buttons = menuButtons(root);
  if (buttons.length === 0) return;
  const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
  const next = index === -1 ? 0 : (index + step + buttons.length) % buttons.length;
  buttons[next].focus();
}
