import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

const repoRoot = fileURLToPath(new URL('.', import.meta.url));

// The page, style sheet and images live in assets/ (the shell and the server
// embed what this build writes); the TypeScript sources live in ui/ beside it.
// `/ui/...` maps onto that folder so index.html can name its entry the same way
// in dev and in build.
//
// The build names its files under /app/, where the accounting server serves the
// page to browsers; the shell drops that prefix when it looks a file up. The
// development server stays at its root.
export default defineConfig(({ command }) => ({
  root: `${repoRoot}assets`,
  base: command === 'build' ? '/app/' : '/',
  publicDir: `${repoRoot}assets/public`,
  plugins: [react()],
  resolve: {
    alias: [{ find: /^\/ui\//, replacement: `${repoRoot}ui/` }],
  },
  server: {
    host: '127.0.0.1',
    port: 4173,
    strictPort: true,
    fs: { allow: [repoRoot] },
  },
  build: {
    outDir: `${repoRoot}build/ui-dist`,
    emptyOutDir: true,
    assetsDir: 'assets',
    // The shell serves from memory with no network in between; one script file is
    // simpler to embed and no slower to load than several small ones.
    chunkSizeWarningLimit: 1500,
  },
}));
