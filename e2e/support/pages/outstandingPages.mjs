// Page models of the outstanding and interest screens.
import { ReportScreen, ReportTable } from './reportsPages.mjs';

export class OutstandingPage extends ReportScreen {
  constructor(page) {
    super(page, 'OutstandingReport');
    this.bills = new ReportTable(page, 'OutstandingReport', 'Outstanding bills');
    this.parties = new ReportTable(page, 'OutstandingReport', 'Outstanding by party');
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Outstanding');
    await this.waitFor();
  }

  async view(from, to) {
    await this.setRange(from, to);
    await this.submitRange();
    await this.screen.locator('td.report-status', { hasText: 'Calculating' }).waitFor({ state: 'detached' });
  }

  async chooseView(name) {
    await this.screen.getByRole('group', { name: 'View' }).getByRole('button', { name, exact: true }).click();
  }
}

export class InterestPage extends ReportScreen {
  constructor(page) {
    super(page, 'InterestCalculation');
    this.lines = new ReportTable(page, 'InterestCalculation', 'Interest');
  }

  async openFromDashboard() {
    await this.dashboard.openMenu();
    await this.dashboard.chooseEntry('Interest Calc.');
    await this.waitFor();
  }

  async calculate(from, to) {
    await this.setRange(from, to);
    await this.submitRange();
    await this.screen.locator('td.report-status', { hasText: 'Processing' }).waitFor({ state: 'detached' });
  }
}
