import { expect, it } from 'vitest';
import { applyDarkMode } from './theme';

it('puts the "dark" class on the root element only for darkMode true', () => {
  const root = document.createElement('html');
  applyDarkMode(true, root);
  expect(root.classList.contains('dark')).toBe(true);
  applyDarkMode(true, root);
  expect(root.className).toBe('dark');
  applyDarkMode(false, root);
  expect(root.classList.contains('dark')).toBe(false);
});
