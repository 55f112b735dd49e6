// The life of one browser test file: a static server for the built page and
// one browser, shared by its tests; per test, clean-ups (servers, pages,
// folders) run last-first after it, every one of them even when one fails
// (so no server outlives its test and holds port 5000 for the next one), and
// the first failure fails the test.

import assert from 'node:assert/strict';
import { after, afterEach, before } from 'node:test';
import { launchBrowser, newPage } from './browser.mjs';
import { watchDialogs } from './dialogs.mjs';
import { HomePage } from './pages/homePage.mjs';
import { LoginPage } from './pages/loginPage.mjs';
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

  /**
   * A new page logged in to the company as the user, on the home screen; the
   * page is closed after the test, which fails if the page threw.
   */
  suite.loggedInPage = async (companyName, user) => {
    const { context, page, pageErrors } = await newPage(suite.browser);
    suite.cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    const dialogs = watchDialogs(page);
    const login = new LoginPage(page);
    await login.open();
    await login.login(companyName, user.username, user.password);
    await new HomePage(page).waitFor();
    return { page, dialogs, login };
  };

  return suite;
}
