// Renders the PNG images in assets/public/ from the SVG drawings beside this
// script with Debian's Chromium (ImageMagick here cannot read SVG), then packs
// them with ImageMagick. Run it after changing a drawing:
// `node assets/art/render-images.mjs`; the PNGs are committed.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = (name) => fileURLToPath(new URL(name, import.meta.url));
const outputs = [
  { source: 'logo.svg', target: '../public/logo.png', size: 1024 },
  { source: 'avatar.svg', target: '../public/avatar.png', size: 256 },
];

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
});
try {
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  for (const { source, target, size } of outputs) {
    const svg = await readFile(here(source), 'utf8');
    await page.setViewportSize({ width: size, height: size });
    await page.setContent(
      `<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`,
    );
    await page.locator('svg').screenshot({ path: here(target), omitBackground: true });
    // Chromium writes quick, loosely packed PNGs; recompressing halves the logo.
    await promisify(execFile)('convert', [here(target), '-strip', '-define', 'png:compression-level=9',
      '-define', 'png:compression-filter=5', '-define', 'png:compression-strategy=1', here(target)]);
    console.log(`${target}: ${size}x${size}`);
  }
} finally {
  await browser.close();
}
