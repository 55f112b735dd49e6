// Every symbol the screens write must have a font on the desktop machine, or
// the window shows an empty box in its place (the full-screen button once
// did). The symbols are read from the UI's own sources and each is looked up
// in fontconfig, which both the desktop window and Chromium draw with.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { repoRoot } from './support/paths.mjs';

const SOURCE = /\.(tsx?|html|css)$/;

function sourceFiles(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : sourceFiles(path);
    return SOURCE.test(entry.name) && !entry.name.includes('.test.') ? [path] : [];
  });
}

/** Characters beyond Latin text and punctuation: symbols, emoji, Devanagari, the rupee sign. */
function symbolsIn(text) {
  const found = new Set();
  for (const char of text) {
    const code = char.codePointAt(0);
    const joinerOrVariation = code === 0x200d || (code >= 0xfe00 && code <= 0xfe0f);
    if (code >= 0x0900 && !joinerOrVariation) found.add(char);
  }
  return found;
}

function fontsCovering(char) {
  const code = char.codePointAt(0).toString(16);
  return execFileSync('fc-list', [`:charset=${code}`, 'family'], { encoding: 'utf8' }).trim();
}

describe('fonts of the screens', () => {
  it('find a font for every symbol the UI writes', () => {
    const symbols = new Set();
    for (const folder of ['ui', 'assets']) {
      for (const file of sourceFiles(join(repoRoot, folder))) {
        for (const char of symbolsIn(readFileSync(file, 'utf8'))) symbols.add(char);
      }
    }
    // The reader must see the symbols it is there for, or the check proves nothing.
    for (const known of ['⛶', '₹', '📊']) assert.ok(symbols.has(known), `"${known}" not found in the UI sources`);
    const uncovered = [...symbols].filter((char) => fontsCovering(char) === '');
    assert.deepEqual(
      uncovered.map((char) => `${char} U+${char.codePointAt(0).toString(16).toUpperCase()}`),
      [],
      'symbols without a font (add a font package to scripts/install-deps.sh or use another symbol)',
    );
  });
});
