import { fileURLToPath } from 'node:url';

export const repoRoot = fileURLToPath(new URL('../../', import.meta.url));
// Parallel work trees may build the page elsewhere and name it here.
export const uiDist = process.env.TAVRELLO_UI_DIST || `${repoRoot}build/ui-dist`;
// Another build (a sanitizer build, say) can be tested by naming its binary.
export const serverBinary = process.env.TAVRELLO_SERVER_BINARY || `${repoRoot}build/bin/tavrello-server`;
export const screenshotDir = `${repoRoot}test-results/screens`;

// The UI always talks to port 5000; the tests serve the built page from 4173,
// which the server is told to accept as an origin.
export const UI_PORT = 4173;
export const SERVER_PORT = 5000;
export const UI_ORIGIN = `http://127.0.0.1:${UI_PORT}`;
