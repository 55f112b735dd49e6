// Page model of the start-up screens, the first screen after them and the LAN
// panel. Tests speak in the user's terms; the selectors live only here.
import { UI_ORIGIN } from '../paths.mjs';

const PROBE_GIVE_UP_MS = 30_000;

export class StartPage {
  constructor(page) {
    this.page = page;
    this.startingTitle = page.getByText('⏳ Tavrello is starting...');
    this.notFoundTitle = page.getByText('❌ Server Not Found!');
    this.companies = page.getByRole('region', { name: 'Companies' });
    this.lanToggle = page.locator('.lan-toggle');
    this.lanPanel = page.getByRole('form', { name: 'LAN / Server Setup' });
  }

  /**
   * Puts values into local storage before the page's own script runs, once:
   * later reloads (which the page does itself) keep what the page stored.
   */
  static async seedStorage(context, values) {
    await context.addInitScript((seed) => {
      if (sessionStorage.getItem('e2e-seeded')) return;
      for (const [key, value] of Object.entries(seed)) localStorage.setItem(key, value);
      sessionStorage.setItem('e2e-seeded', '1');
    }, values);
  }

  async open() {
    await this.page.goto(`${UI_ORIGIN}/`);
  }

  /** Addresses of the start-up probe requests sent so far. */
  recordProbes() {
    const probes = [];
    this.page.on('request', (request) => {
      if (new URL(request.url()).pathname === '/' && request.url().endsWith(':5000/')) probes.push(request.url());
    });
    return probes;
  }

  async waitForNotFound() {
    await this.notFoundTitle.waitFor({ timeout: PROBE_GIVE_UP_MS });
  }

  async connectTo(address) {
    await this.page.getByPlaceholder('e.g. 192.168.1.15').fill(address);
    await this.page.getByRole('button', { name: 'CONNECT' }).click();
  }

  async chooseLocalMode() {
    await this.reloadAfter(() => this.page.getByRole('button', { name: '💻 Local Mode' }).click());
  }

  async waitForCompanies() {
    try {
      await this.companies.waitFor({ timeout: PROBE_GIVE_UP_MS });
      await this.companies
        .locator('.empty-state, .company-row')
        .filter({ hasNotText: 'Loading' })
        .first()
        .waitFor();
    } catch (error) {
      // Say which screen is up instead (usually the start screen, still probing).
      const screen = await this.page.locator('#root').innerText().catch(() => '(no page)');
      throw new Error(`company list not shown; the page shows:\n${screen}`, { cause: error });
    }
  }

  async openLanPanel() {
    await this.lanToggle.click();
    await this.lanPanel.waitFor();
  }

  async lanConnectTo(address) {
    await this.lanPanel.getByPlaceholder('e.g. 192.168.1.15').fill(address);
    await this.reloadAfter(() => this.lanPanel.getByRole('button', { name: '🚀 Connect' }).click());
  }

  async makeMainPc() {
    await this.reloadAfter(() => this.lanPanel.getByRole('button', { name: 'Make Main PC' }).click());
  }

  /**
   * Runs an action that should reload the page, and proves the reload: a mark
   * left on the old page's window must be gone from the new one.
   */
  async reloadAfter(action) {
    await this.page.evaluate(() => {
      window.__beforeReload = true;
    });
    await Promise.all([this.page.waitForEvent('load'), action()]);
    const markSurvived = await this.page.evaluate(() => window.__beforeReload === true);
    if (markSurvived) throw new Error('the page did not reload');
  }

  storedServerAddress() {
    return this.page.evaluate(() => localStorage.getItem('erp_server_ip'));
  }
}
