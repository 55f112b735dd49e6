// Serves the built UI the way the shell does: files by path (the page names
// them under /app/, the folder the accounting server serves them from, which is
// dropped here as the shell drops it), and index.html for any path without a
// file (the page routes some paths itself).
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { UI_PORT, uiDist } from './paths.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
};

const BUILD_BASE = '/app';

async function fileFor(root, urlPath) {
  let relative;
  try {
    const decoded = decodeURIComponent(urlPath);
    const underBase = decoded === BUILD_BASE || decoded.startsWith(`${BUILD_BASE}/`);
    relative = normalize(underBase ? decoded.slice(BUILD_BASE.length) || '/' : decoded).replace(/^([/\\])+/, '');
  } catch {
    return null;
  }
  const path = join(root, relative);
  if (path !== root && !path.startsWith(root + sep)) return null;
  try {
    return (await stat(path)).isFile() ? path : null;
  } catch {
    return null;
  }
}

export async function startStaticServer({ root = uiDist, port = UI_PORT, host = '127.0.0.1' } = {}) {
  const server = createServer(async (request, response) => {
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    const path = (await fileFor(root, urlPath)) ?? join(root, 'index.html');
    response.writeHead(200, {
      'Content-Type': TYPES[extname(path)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    createReadStream(path).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return {
    url: `http://${host}:${port}`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
