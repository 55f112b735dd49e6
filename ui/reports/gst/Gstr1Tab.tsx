import { gstinOrPlace, matchesFilters, outwardScreen, type ComputedDocument, type GstSummary, type SectionSummary } from './gstCompute';
import { documentDate, documentNumber } from './gstDocument';
import { formatDate } from '../../frame/dates';
import { gstAmount, gstFigure, gstText } from './gstFormat';
import { isSectionOpenable, type FilingType, type SectionId } from './gstSections';
import type { GstNavigation } from './GstReports';
import { HsnBlock } from './HsnBlock';

const COLUMNS = 8;

type Setter<T> = (next: T | ((current: T) => T)) => void;

/** What the user opened and typed on this tab; kept by the screen, so it outlives a visit to another tab. */
export interface Gstr1Display {
  openSection: SectionId | null;
  setOpenSection: Setter<SectionId | null>;
  hsnOpen: boolean;
  setHsnOpen: Setter<boolean>;
  search: string;
  setSearch(text: string): void;
  ewayBill: string;
  setEwayBill(text: string): void;
}

/** GSTR-1: one row per section of the return; a section opens its documents. */
export function Gstr1Tab({
  summary,
  hsnLines,
  filing,
  loading,
  onDownload,
  navigation,
  display,
}: {
  summary: GstSummary;
  hsnLines: readonly Record<string, unknown>[];
  filing: FilingType;
  loading: boolean;
  onDownload(): void;
  navigation: GstNavigation;
  display: Gstr1Display;
}) {
  const { openSection, setOpenSection, hsnOpen, setHsnOpen, search, setSearch, ewayBill, setEwayBill } = display;
  const toggle = (id: SectionId) => setOpenSection((current) => (current === id ? null : id));

  return (
    <div className="gst-tab-body">
      <div className="gst-heading">
        <h2>{filing === 'IFF' ? 'IFF: Invoice Furnishing Facility' : 'GSTR-1: Outward Supplies'}</h2>
        <button className="btn btn-primary btn-small no-print" type="button" disabled={loading} onClick={onDownload}>
          ⬇️ Download JSON
        </button>
      </div>
      <div className="report-table-scroll gst-table-scroll">
        <table className="data-table report-table gst-table" aria-label="GSTR-1 sections">
          <thead>
            <tr>
              <th>Particulars</th>
              <th className="num">Count</th>
              <th className="num">Taxable</th>
              <th className="num">IGST</th>
              <th className="num">CGST</th>
              <th className="num">SGST</th>
              <th className="num">Tax Amt</th>
              <th className="num">Invoice Amt</th>
            </tr>
          </thead>
          <tbody>
            {summary.sections.map((section) => {
              const openable = isSectionOpenable(section.id, filing);
              const isOpen = openable && openSection === section.id;
              return (
                <SectionRows
                  key={section.id}
                  section={section}
                  openable={openable}
                  isOpen={isOpen}
                  onToggle={() => toggle(section.id)}
                  search={search}
                  ewayBill={ewayBill}
                  onSearch={setSearch}
                  onEwayBill={setEwayBill}
                  onOpenDocument={(doc) => navigation.openWithRange(outwardScreen(doc), documentNumber(doc))}
                />
              );
            })}
            <tr className="gst-section-row" data-section="HSN" onClick={() => setHsnOpen((open) => !open)}>
              <td className="cell-main">
                <span className="gst-arrow">{hsnOpen ? '▼' : '▶'}</span> HSN/SAC Summary - 12
              </td>
              <td className="num">{summary.hsn.count === 0 ? '-' : summary.hsn.count}</td>
              <td className="num">{gstFigure(summary.hsn.taxable)}</td>
              <td className="num">{gstFigure(summary.hsn.igst)}</td>
              <td className="num">{gstFigure(summary.hsn.cgst)}</td>
              <td className="num">{gstFigure(summary.hsn.sgst)}</td>
              <td className="num">{gstFigure(summary.hsn.tax)}</td>
              <td className="num">{gstFigure(summary.hsn.taxable + summary.hsn.tax)}</td>
            </tr>
            {hsnOpen && (
              <tr className="gst-detail-row">
                <td colSpan={COLUMNS}>
                  <HsnBlock lines={hsnLines} />
                </td>
              </tr>
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}

function SectionRows({
  section,
  openable,
  isOpen,
  onToggle,
  search,
  ewayBill,
  onSearch,
  onEwayBill,
  onOpenDocument,
}: {
  section: SectionSummary;
  openable: boolean;
  isOpen: boolean;
  onToggle(): void;
  search: string;
  ewayBill: string;
  onSearch(text: string): void;
  onEwayBill(text: string): void;
  onOpenDocument(doc: ComputedDocument): void;
}) {
  return (
    <>
      <tr
        className={`gst-section-row${openable ? '' : ' is-locked'}${isOpen ? ' is-open' : ''}`}
        data-section={section.id}
        aria-expanded={openable ? isOpen : undefined}
        onClick={openable ? onToggle : undefined}
      >
        <td className="cell-main">
          {openable ? (
            <span className="gst-arrow">{isOpen ? '▼' : '▶'}</span>
          ) : (
            <span className="gst-not-in-iff">Not in IFF</span>
          )}{' '}
          {section.name}
        </td>
        <td className="num">{section.count === 0 ? '-' : section.count}</td>
        <td className="num">{gstFigure(section.taxable)}</td>
        <td className="num">{gstFigure(section.igst)}</td>
        <td className="num">{gstFigure(section.cgst)}</td>
        <td className="num">{gstFigure(section.sgst)}</td>
        <td className="num">{gstFigure(section.tax)}</td>
        <td className="num">{gstFigure(section.invoice)}</td>
      </tr>
      {isOpen && (
        <tr className="gst-detail-row">
          <td colSpan={COLUMNS}>
            {section.docs.length === 0 ? (
              <p className="gst-empty">No Vouchers found in this category.</p>
            ) : (
              <SectionDocuments
                section={section}
                search={search}
                ewayBill={ewayBill}
                onSearch={onSearch}
                onEwayBill={onEwayBill}
                onOpen={onOpenDocument}
              />
            )}
          </td>
        </tr>
      )}
    </>
  );
}

function SectionDocuments({
  section,
  search,
  ewayBill,
  onSearch,
  onEwayBill,
  onOpen,
}: {
  section: SectionSummary;
  search: string;
  ewayBill: string;
  onSearch(text: string): void;
  onEwayBill(text: string): void;
  onOpen(doc: ComputedDocument): void;
}) {
  const shown = section.docs.filter((doc) => matchesFilters(doc, search, ewayBill));
  return (
    <div className="gst-documents">
      <div className="gst-doc-filters no-print">
        <input
          className="input input-compact"
          type="search"
          aria-label="Search party or invoice"
          placeholder="🔍 Search Party or Inv..."
          value={search}
          onChange={(event) => onSearch(event.target.value)}
        />
        <input
          className="input input-compact"
          type="search"
          aria-label="Filter e-way bill"
          placeholder="🚚 Filter E-Way Bill..."
          value={ewayBill}
          onChange={(event) => onEwayBill(event.target.value)}
        />
      </div>
      <table className="data-table report-table gst-doc-table" aria-label={`${section.id} documents`}>
        <thead>
          <tr>
            <th>Date</th>
            <th>Inv No.</th>
            <th>Party Name</th>
            <th>GSTIN / POS</th>
            <th className="num">Taxable</th>
            <th className="num">IGST</th>
            <th className="num">CGST</th>
            <th className="num">SGST</th>
            <th className="num">Total Value</th>
          </tr>
        </thead>
        <tbody>
          {shown.map((doc, index) => (
            <tr
              key={`${documentNumber(doc)}-${index}`}
              className="data-row gst-doc-row"
              title="Click to Open Voucher"
              onClick={() => onOpen(doc)}
            >
              <td className="nowrap">{formatDate(documentDate(doc), '-')}</td>
              <td className="mono">{gstText(documentNumber(doc))}</td>
              <td>{gstText(doc.party_name)}</td>
              <td className="mono">{gstinOrPlace(doc)}</td>
              <td className="num">{gstAmount(doc.calc_taxable)}</td>
              <td className="num">{gstAmount(doc.calc_igst)}</td>
              <td className="num">{gstAmount(doc.calc_cgst)}</td>
              <td className="num">{gstAmount(doc.calc_sgst)}</td>
              <td className="num">{gstAmount(doc.calc_total_amt)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
