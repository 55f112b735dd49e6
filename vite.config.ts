import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

const repoRoot = fileURLToPath(new URL('.', import.meta.url));

// The page, style sheet and images live in assets/ (the shell embeds what this
// build writes); the TypeScript sources live in ui/ beside it. `/ui/...` maps onto
// that folder so index.html can name its entry the same way in dev and in build.
export default defineConfig({
  root: `${repoRoot}assets`,
  base: '/',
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
});
