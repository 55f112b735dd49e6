// The start-up probe, the "Server Not Found" screen and the LAN panel, in
// Chromium against the real accounting server.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { startAccountingServer } from './support/accountingServer.mjs';
import { keepScreenshot, newPage } from './support/browser.mjs';
import { browserSuite } from './support/suite.mjs';
import { StartPage } from './support/pages/startPage.mjs';

const TEST_LIMIT_MS = 90_000;

describe('start-up and server address', { timeout: TEST_LIMIT_MS * 8 }, () => {
  const suite = browserSuite();
  const { cleanups } = suite;

  async function openStartPage(storage) {
    const { context, page, pageErrors } = await newPage(suite.browser);
    cleanups.push(async () => {
      await context.close();
      assert.deepEqual(pageErrors, [], 'the page threw');
    });
    if (storage) await StartPage.seedStorage(context, storage);
    return new StartPage(page);
  }

  async function runServer(options) {
    const server = await startAccountingServer(options);
    cleanups.push(() => server.stop());
    return server;
  }

  it('with no server: "starting", then "not found" after the fourth attempt', { timeout: TEST_LIMIT_MS }, async () => {
    const start = await openStartPage();
    const probes = start.recordProbes();

    await start.open();
    await start.startingTitle.waitFor();
    assert.ok(await start.page.getByText('Connecting to: 127.0.0.1...').isVisible());
    await keepScreenshot(start.page, 'starting');

    await start.waitForNotFound();
    await keepScreenshot(start.page, 'not-found');
    assert.deepEqual(probes, Array(4).fill('http://127.0.0.1:5000/'));
    assert.ok(
      await start.page
        .getByText('The server could not be found or you are on a client PC. Please enter a new IP address or use local mode.')
        .isVisible(),
    );
    assert.ok(await start.page.getByText('Connect to Main Server (LAN)').isVisible());
    assert.equal(await start.startingTitle.count(), 0);
    assert.equal(await start.storedServerAddress(), null);
  });

  it('CONNECT reaches a server started after "not found" and stores its address', { timeout: TEST_LIMIT_MS }, async () => {
    const start = await openStartPage();
    await start.open();
    await start.waitForNotFound();

    await runServer();
    await start.connectTo('127.0.0.1');

    await start.waitForCompanies();
    assert.ok(await start.companies.getByText('No companies found in this location! Create one.').isVisible());
    assert.equal(await start.storedServerAddress(), '127.0.0.1');
    assert.equal(await start.lanToggle.textContent(), '🌐 Local PC (Main)');
    await keepScreenshot(start.page, 'companies');
  });

  it('a stale session token rides along and does not block the open calls', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const start = await openStartPage({ erp_token: 'stale.eyJleHAiOjF9.signature' });
    const sentAuthorization = [];
    start.page.on('request', async (request) => {
      if (request.url().endsWith('/api/companies') && request.method() === 'GET') {
        sentAuthorization.push((await request.allHeaders()).authorization ?? null);
      }
    });

    await start.open();
    await start.waitForCompanies();

    assert.ok(await start.companies.getByText('No companies found in this location! Create one.').isVisible());
    assert.deepEqual(sentAuthorization, ['Bearer stale.eyJleHAiOjF9.signature']);
  });

  it('the LAN panel\'s 🚀 Connect stores the address and reloads; requests then go there', { timeout: TEST_LIMIT_MS }, async () => {
    await runServer();
    const start = await openStartPage();
    await start.open();
    await start.waitForCompanies();

    await start.openLanPanel();
    assert.ok(await start.lanPanel.getByText('Enter the IP address').isVisible());
    await keepScreenshot(start.page, 'lan-panel');

    const companyRequests = [];
    start.page.on('request', (request) => {
      if (request.url().includes('/api/companies')) companyRequests.push(request.url());
    });
    await start.lanConnectTo('127.0.0.2');

    assert.equal(await start.storedServerAddress(), '127.0.0.2');
    await start.waitForCompanies();
    assert.equal(await start.lanToggle.textContent(), '🌐 Connected: 127.0.0.2');
    assert.deepEqual(companyRequests, ['http://127.0.0.2:5000/api/companies']);
    assert.ok(await start.companies.getByText('No companies found in this location! Create one.').isVisible());

    await start.openLanPanel();
    await start.makeMainPc();
    assert.equal(await start.storedServerAddress(), '127.0.0.1');
    await start.waitForCompanies();
    assert.equal(await start.lanToggle.textContent(), '🌐 Local PC (Main)');
  });

  it('💻 Local Mode on "not found" stores 127.0.0.1 and reloads to the local server', { timeout: TEST_LIMIT_MS }, async () => {
    // Bound to 127.0.0.1 only, so the stored client address finds nothing.
    await runServer({ host: '127.0.0.1' });
    const start = await openStartPage({ erp_server_ip: '127.0.0.3' });
    await start.open();
    await start.page.getByText('Connecting to: 127.0.0.3...').waitFor();
    await start.waitForNotFound();

    await start.chooseLocalMode();

    assert.equal(await start.storedServerAddress(), '127.0.0.1');
    await start.waitForCompanies();
    assert.equal(await start.lanToggle.textContent(), '🌐 Local PC (Main)');
  });
});
