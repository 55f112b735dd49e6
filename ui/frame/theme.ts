// Dark mode is one class on the root element; the style sheet swaps its colour
// variables under it, so no screen needs to know which palette is on.
export function applyDarkMode(darkMode: boolean, root: HTMLElement = document.documentElement): void {
  root.classList.toggle('dark', darkMode === true);
}
