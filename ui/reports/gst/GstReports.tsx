import { useCallback, useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import type { VchRef } from '../../frame/navigator/stack';
import { printPage } from '../../frame/reports/ReportControls';
import { ReportTabs } from '../../frame/reports/ReportTabs';
import '../../frame/reports/reports.css';
import { openExternal } from '../../frame/pageHost';
import { downloadReturnFile, EMPTY_REPORT, fetchGstReport, type GstRange, type GstReportData, type ReturnFileType } from './gstCalls';
import { financialYearLabel, summarize } from './gstCompute';
import { gstHome } from './gstDocument';
import type { FilingType, SectionId } from './gstSections';
import { GST_TABS, handRangeOver, rememberRange, rememberTab, storedRange, storedTab, type GstTab } from './gstSession';
import { Gstr1Tab } from './Gstr1Tab';
import { Gstr2Tab } from './Gstr2Tab';
import { Gstr3bTab } from './Gstr3bTab';
import { Gstr9Tab } from './Gstr9Tab';
import './gst.css';

/** The GST portal's login page, opened in the system browser. */
export const GST_PORTAL_LOGIN = 'https://services.gst.gov.in/services/login';

/** How the tabs open other screens: with the return period handed over, or as they are. */
export interface GstNavigation {
  openWithRange(screen: string, reference?: VchRef): void;
  openDirect(screen: string): void;
}

/**
 * The GST returns of a period: GSTR-1 by section with the HSN summary,
 * inward supplies and credit, GSTR-3B and GSTR-9, worked out from the
 * documents the server sends; the portal files come from the server.
 */
export function GstReports({ setScreen }: ScreenModuleProps) {
  const [tab, setTabState] = useState<GstTab>(storedTab);
  const [filing, setFiling] = useState<FilingType>('GSTR-1');
  const [range, setRange] = useState<GstRange>(() => storedRange());
  const [report, setReport] = useState<GstReportData>(EMPTY_REPORT);
  const [loading, setLoading] = useState(false);
  // What is open and typed: display only, kept across the tabs.
  const [openSection, setOpenSection] = useState<SectionId | null>('B2B');
  const [hsnOpen, setHsnOpen] = useState(false);
  const [inwardOpen, setInwardOpen] = useState(true);
  const [documentSearch, setDocumentSearch] = useState('');
  const [ewayBill, setEwayBill] = useState('');
  const rangeNow = useRef(range);
  rangeNow.current = range;
  const latestRequest = useRef(0);

  useEffect(() => rememberRange(range), [range]);

  const load = useCallback(async () => {
    const request = ++latestRequest.current;
    setLoading(true);
    try {
      const answer = await fetchGstReport(rangeNow.current);
      if (request === latestRequest.current) setReport(answer);
    } catch (error) {
      if (request !== latestRequest.current) return;
      console.error('GST Fetch Error:', error);
      setReport(EMPTY_REPORT);
    } finally {
      if (request === latestRequest.current) setLoading(false);
    }
  }, []);

  // On opening and on every change of tab.
  useEffect(() => {
    void load();
  }, [tab, load]);

  const summary = useMemo(
    () => summarize(report.gstr1, report.gstr2, report.hsn_summary, gstHome(report.home_state)),
    [report],
  );

  const chooseTab = (next: GstTab) => {
    setTabState(next);
    rememberTab(next);
  };

  const search = (event: FormEvent) => {
    event.preventDefault();
    if (!range.from || !range.to) return;
    void load();
  };

  const navigation: GstNavigation = {
    openWithRange(screen, reference = null) {
      handRangeOver(rangeNow.current);
      setScreen(screen, reference);
    },
    openDirect(screen) {
      setScreen(screen);
    },
  };

  const download = (type: ReturnFileType) => void downloadReturnFile(type, rangeNow.current);
  const fyLabel = financialYearLabel(range.from);

  return (
    <main className="screen report-screen gst-screen" aria-label="GstReports">
      <header className="screen-header no-print">
        <button className="btn btn-secondary btn-small" type="button" onClick={() => setScreen('Back')}>
          ← Back
        </button>
        <h1 className="screen-title gst-title">
          <span aria-hidden="true">🏛️</span> GST Returns
        </h1>
        <div className="screen-header-extra gst-header-extra">
          <button
            className="btn btn-secondary btn-small"
            type="button"
            onClick={() => browser.alert('🤖 AI Vizor is analyzing your GST Data... (Ensure API Key is set in Settings)')}
          >
            🤖 AI Audit
          </button>
          <span className="tag gst-fy">FY: {fyLabel}</span>
          <button className="btn btn-secondary btn-small" type="button" onClick={() => openExternal(GST_PORTAL_LOGIN)}>
            🌐 Portal
          </button>
          <button className="btn btn-secondary btn-small" type="button" onClick={() => browser.alert('Exporting to Excel...')}>
            📊 Excel
          </button>
          <button className="btn btn-secondary btn-small" type="button" onClick={printPage}>
            🖨️ Print
          </button>
        </div>
      </header>
      <div className="report-body gst-body">
        <form className="report-bar range-form gst-filter no-print" aria-label="Period" onSubmit={search}>
          <label>
            From Date
            <input
              className="input"
              type="date"
              required
              value={range.from}
              onChange={(event) => setRange((current) => ({ ...current, from: event.target.value }))}
            />
          </label>
          <label>
            To Date
            <input
              className="input"
              type="date"
              required
              value={range.to}
              onChange={(event) => setRange((current) => ({ ...current, to: event.target.value }))}
            />
          </label>
          {tab === 'GSTR-1' && (
            <label>
              Filing Type
              <select className="input" value={filing} onChange={(event) => setFiling(event.target.value as FilingType)}>
                <option value="GSTR-1">Monthly (GSTR-1)</option>
                <option value="IFF">Quarterly (IFF)</option>
              </select>
            </label>
          )}
          <button className="btn btn-primary btn-small" type="submit">
            Search
          </button>
        </form>
        <ReportTabs label="Returns" tabs={GST_TABS} selected={tab} onSelect={chooseTab} />
        <section className="gst-sheet" role="tabpanel" aria-label={tab}>
          {tab === 'GSTR-1' && (
            <Gstr1Tab
              summary={summary}
              hsnLines={report.hsn_summary}
              filing={filing}
              loading={loading}
              onDownload={() => download(filing === 'IFF' ? 'IFF' : 'GSTR1')}
              navigation={navigation}
              display={{
                openSection,
                setOpenSection,
                hsnOpen,
                setHsnOpen,
                search: documentSearch,
                setSearch: setDocumentSearch,
                ewayBill,
                setEwayBill,
              }}
            />
          )}
          {tab === 'GSTR-2A/2B' && (
            <Gstr2Tab summary={summary} navigation={navigation} open={inwardOpen} onToggle={() => setInwardOpen((open) => !open)} />
          )}
          {tab === 'GSTR-3B' && (
            <Gstr3bTab summary={summary} loading={loading} onDownload={() => download('GSTR3B')} navigation={navigation} />
          )}
          {tab === 'GSTR-9 (Annual)' && (
            <Gstr9Tab summary={summary} loading={loading} onDownload={() => download('GSTR9')} navigation={navigation} />
          )}
        </section>
      </div>
    </main>
  );
}
