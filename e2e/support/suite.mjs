// The life of one browser test file: a static server for the built page and
// one browser, shared by its tests; per test, clean-ups (servers, pages,
// folders) run last-first after it, every one of them even when one fails
// (so no server outlives its test and holds port 5000 for the next one), and
// the first failure fails the test.

import { after, afterEach, before } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { startStaticServer } from './staticServer.mjs';

export function browserSuite() {
  const suite = { browser: null, staticServer: null, cleanups: [] };

  before(async () => {
    suite.staticServer = await startStaticServer();
    suite.browser = await launchBrowser();
  });

  after(async () => {
    await suite.browser?.close();
    await suite.staticServer?.close();
  });

  afterEach(async () => {
    const failures = [];
    while (suite.cleanups.length) await suite.cleanups.pop()().catch((error) => failures.push(error));
    if (failures.length) throw failures[0];
  });

  return suite;
}
