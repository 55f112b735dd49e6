// GST return rules as tables: which GSTR-1 table a document goes to (the
// B2C large limit on both sides of 1 August 2024, registration kinds,
// exports, credit notes), the B2C small rows, the nil table, the documents
// issued, and GSTR-3B's credit and set-off.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "domain/gst_returns.hpp"
#include "domain/gst_returns_json.hpp"
#include "domain/gst_set_off.hpp"

using namespace tavrello::domain::gst;

namespace {

// This is passed as the home state code. Both the default state and a document with no state land
// on this place of supply, as the B2CS key and the "no state: home" row show.
constexpr const char* kHome = "23";

// A document of one line: taxable value and tax in rupees, at 18 % unless
// said; local supplies split the tax.
ReturnDocument document(const std::string& base, const std::string& date, std::int64_t total_rupees,
                        const std::string& gstin = "", const std::string& state = "Madhya Pradesh",
                        const std::string& registration = "", const std::string& country = "India") {
  ReturnDocument d;
  d.voucher_id = 1;
  d.base_type = base;
  d.type_name = base;
  d.vch_no = "1";
  d.date = date;
  d.gstin = gstin;
  d.state = state;
  d.registration_type = registration;
  d.country = country;
  d.total_paise = total_rupees * 100;
  ReturnLine line;
  line.gst_rate_centi = 1800;
  // total = taxable x 1.18, to the paisa
  line.taxable_paise = total_rupees * 100 * 100 / 118;
  // The taxable value is truncated, so tax takes the remainder: 1180 rupees give 100000 paise
  // taxable and 18000 of tax.
  const std::int64_t tax = d.total_paise - line.taxable_paise;
  // The tax splits only for a home place that is neither an export nor SEZ. SEZ counts as
  // interstate even at the home code, so it takes IGST.
  const bool local = placeOfSupplyOf(d, kHome) == kHome && supplyTypeOf(d) != SupplyType::Export &&
                     supplyTypeOf(d) != SupplyType::Sez;
  if (local) {
    // CGST takes the odd paisa, so a tax of 9001 splits into 4501 and 4500.
    line.cgst_paise = tax - tax / 2;
    line.sgst_paise = tax / 2;
  } else {
    line.igst_paise = tax;
  }
  d.lines.push_back(line);
  return d;
}

// Lines built here carry no HSN code, and only the tax heads passed in are set.
ReturnLine plainLine(std::int64_t taxable_paise, std::int64_t rate_centi, Taxability taxability,
                     std::int64_t cgst = 0, std::int64_t sgst = 0, std::int64_t igst = 0, bool rcm = false) {
  ReturnLine line;
  line.taxable_paise = taxable_paise;
  line.gst_rate_centi = rate_centi;
  line.taxability = taxability;
  line.cgst_paise = cgst;
  line.sgst_paise = sgst;
  line.igst_paise = igst;
  line.is_rcm = rcm;
  return line;
}

}  // namespace

// The limits compare the document's total including tax, not the taxable value: 2,50,001 with tax
// is about 2,11,865 taxable, yet it goes large. Before 2024-08-01 the limit is 2,50,000, and from
// that day it is 1,00,000. A value equal to the limit stays small, and unregistered home-state
// supplies stay small at any size. "URD" and a too-short GSTIN count as unregistered. Credit notes
// split into CDNR, CDNUR or B2CS the same way, except that an export's note goes to CDNUR however
// small it is.
TEST(GstClassification, SectionsFollowTheLawOnTheInvoiceDate) {
  struct Case {
    const char* what;
    ReturnDocument doc;
    Section expected;
  };
  const std::string gujarat_gstin = "24AAACB2894G1ZN";
  const Case cases[] = {
      {"unregistered other state, 2,50,000 exactly before August 2024: small",
       document("Sales", "2024-07-31", 250000, "", "Gujarat"), Section::B2CS},
      {"unregistered other state, 2,50,001 before August 2024: large",
       document("Sales", "2024-07-31", 250001, "", "Gujarat"), Section::B2CL},
      {"unregistered other state, 1,50,000 before August 2024: small",
       document("Sales", "2024-07-15", 150000, "", "Gujarat"), Section::B2CS},
      {"unregistered other state, 1,50,000 from August 2024: large",
       document("Sales", "2024-08-01", 150000, "", "Gujarat"), Section::B2CL},
      {"unregistered other state, 1,00,000 exactly from August 2024: small",
       document("Sales", "2024-08-01", 100000, "", "Gujarat"), Section::B2CS},
      {"unregistered home state, any value: small", document("Sales", "2025-01-10", 900000), Section::B2CS},
      {"URD is unregistered", document("Sales", "2025-01-10", 300000, "URD", "Gujarat"), Section::B2CL},
      {"short GSTIN is unregistered", document("Sales", "2025-01-10", 5000, "24AAACB", "Gujarat"), Section::B2CS},
      {"registered local", document("Sales", "2025-01-10", 5000, "23AAACB2894G1ZL"), Section::B2B},
      {"registered other state", document("Sales", "2025-01-10", 500000, gujarat_gstin, "Gujarat"), Section::B2B},
      {"SEZ unit", document("Sales", "2025-01-10", 5000, "23AAACB2894G1ZL", "", "Regular - SEZ"), Section::B2B},
      {"deemed exporter",
       document("Sales", "2025-01-10", 5000, "23AAACB2894G1ZL", "", "Regular-Deemed Exporter"), Section::B2B},
      {"export: country other than India", document("Sales", "2025-01-10", 500000, "", "Dubai", "", "UAE"),
       Section::Exp},
      {"credit note, registered", document("Credit Note", "2025-01-10", 1180, gujarat_gstin, "Gujarat"),
       Section::Cdnr},
      {"credit note, SEZ", document("Credit Note", "2025-01-10", 1180, "23AAACB2894G1ZL", "", "Regular - SEZ"),
       Section::Cdnr},
      {"credit note, unregistered small", document("Credit Note", "2025-01-10", 1180, "", "Gujarat"),
       Section::B2CS},
      {"credit note, unregistered large", document("Credit Note", "2025-01-10", 150000, "", "Gujarat"),
       Section::Cdnur},
      {"credit note, unregistered local large", document("Credit Note", "2025-01-10", 150000), Section::B2CS},
      {"credit note, export", document("Credit Note", "2025-01-10", 1180, "", "", "", "USA"), Section::Cdnur},
      {"rejection in of a registered buyer",
       document("Rejection In", "2025-01-10", 1180, gujarat_gstin, "Gujarat"), Section::Cdnr},
  };
  for (const auto& c : cases) EXPECT_EQ(sectionOf(c.doc, kHome), c.expected) << c.what;
}

// A registered buyer's place is the GSTIN's first two characters, and an unregistered one's comes
// from the state name. A stored place_of_supply overrides both, and with no state the home code
// applies. Exports take "96" and are interstate. SEZ is interstate even at the home code, while an
// EOU buyer is a deemed export and stays intrastate.
TEST(GstClassification, SupplyTypeAndPlaceOfSupply) {
  struct Case {
    const char* what;
    ReturnDocument doc;
    SupplyType type;
    const char* place;
    bool inter_state;
  };
  auto stored_pos = document("Sales", "2025-01-10", 1180, "", "Gujarat");
  stored_pos.place_of_supply = "27";
  const Case cases[] = {
      {"registered by GSTIN state", document("Sales", "2025-01-10", 1180, "27AAACB2894G1ZJ", ""), SupplyType::B2B,
       "27", true},
      {"unregistered by state name", document("Sales", "2025-01-10", 1180, "", "Gujarat"), SupplyType::B2C, "24",
       true},
      {"no state: home", document("Sales", "2025-01-10", 1180, "", ""), SupplyType::B2C, "23", false},
      {"stored place wins", stored_pos, SupplyType::B2C, "27", true},
      {"export goes to 96", document("Sales", "2025-01-10", 1180, "", "", "", "Nepal"), SupplyType::Export, "96",
       true},
      {"SEZ in the home state is still interstate",
       document("Sales", "2025-01-10", 1180, "23AAACB2894G1ZL", "", "Regular - SEZ"), SupplyType::Sez, "23", true},
      {"EOU is a deemed export",
       document("Sales", "2025-01-10", 1180, "23AAACB2894G1ZL", "", "Regular-Exports (EOU)"), SupplyType::Deemed,
       "23", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(supplyTypeOf(c.doc), c.type) << c.what;
    EXPECT_EQ(placeOfSupplyOf(c.doc, kHome), c.place) << c.what;
    EXPECT_EQ(isInterState(c.doc, kHome), c.inter_state) << c.what;
  }
}

TEST(GstReturns, B2csRowsAggregateByPlaceAndRateAndCreditNotesReduce) {
  // Rows are keyed on (interstate, place, rate). Local 18 % sums to 1,000 + 2,000 less the 1,000
  // credit note = 2,000 taxable, with CGST of 90 + 180 - 90 = 180. The 2,00,000 interstate sale is
  // over the limit and goes to B2CL, so three rows remain.
  std::vector<ReturnDocument> docs = {
      document("Sales", "2025-01-05", 1180),                    // local 18 %: 1000 + 90 + 90
      document("Sales", "2025-01-06", 2360),                    // local 18 %: 2000 + 180 + 180
      document("Sales", "2025-01-07", 590, "", "Gujarat"),      // interstate 18 %: 500 + 90
      document("Credit Note", "2025-01-08", 1180),              // local return: -1000
      document("Sales", "2025-01-09", 200000, "", "Gujarat"),   // large: not in b2cs
  };
  // The line is replaced with 100.00 at 5 %, which makes the third row, at rate 500.
  ReturnDocument five = document("Sales", "2025-01-09", 105);
  five.lines[0] = plainLine(10000, 500, Taxability::Taxable, 250, 250);
  docs.push_back(five);
  const auto gstr1 = buildGstr1(docs, kHome);
  ASSERT_EQ(gstr1.b2cs.size(), 3u);
  const auto& local18 = gstr1.b2cs.at({false, "23", 1800});
  EXPECT_EQ(local18.taxable_paise, 200000);
  EXPECT_EQ(local18.cgst_paise, 18000);
  EXPECT_EQ(local18.sgst_paise, 18000);
  EXPECT_EQ(local18.igst_paise, 0);
  const auto& inter18 = gstr1.b2cs.at({true, "24", 1800});
  EXPECT_EQ(inter18.taxable_paise, 50000);
  EXPECT_EQ(inter18.igst_paise, 9000);
  EXPECT_EQ(gstr1.b2cs.at({false, "23", 500}).taxable_paise, 10000);
  EXPECT_EQ(gstr1.b2cl.size(), 1u);
}

TEST(GstReturns, NilExemptAndNonGstLinesFillTheNilTableNotTheRateRows) {
  // Nil-rated, exempt and non-GST lines fill the nil table by inter/intra and B2B/B2C. The credit
  // note's nil 100 comes off the 300 of nil, leaving 200. A taxable line at rate 0 counts as nil,
  // a zero-value line adds nothing, and an export at 0 goes to EXP. The interstate B2B document
  // has no taxed line, so no B2B entry appears.
  ReturnDocument local_b2c = document("Sales", "2025-01-05", 1180);
  local_b2c.lines.push_back(plainLine(30000, 0, Taxability::NilRated));
  local_b2c.lines.push_back(plainLine(20000, 0, Taxability::Exempt));
  local_b2c.lines.push_back(plainLine(0, 0, Taxability::Taxable));  // a spread charge: nothing
  ReturnDocument inter_b2b = document("Sales", "2025-01-06", 1180, "24AAACB2894G1ZN", "Gujarat");
  inter_b2b.lines = {plainLine(40000, 0, Taxability::NonGst), plainLine(5000, 0, Taxability::Taxable)};
  ReturnDocument returned = document("Credit Note", "2025-01-07", 100);
  returned.lines = {plainLine(10000, 0, Taxability::NilRated)};
  // An export at rate 0 is zero-rated, not nil-rated.
  ReturnDocument exported = document("Sales", "2025-01-08", 2000, "", "", "", "UAE");
  exported.lines = {plainLine(200000, 0, Taxability::Taxable)};
  const std::vector<ReturnDocument> docs = {local_b2c, inter_b2b, returned, exported};
  const auto gstr1 = buildGstr1(docs, kHome);
  ASSERT_TRUE(gstr1.nil.any);
  EXPECT_EQ(gstr1.exp.size(), 1u);
  EXPECT_EQ(gstr1.nil.inter_b2c.nil_paise, 0);
  EXPECT_EQ(gstr1.nil.intra_b2c.nil_paise, 20000);
  EXPECT_EQ(gstr1.nil.intra_b2c.exempt_paise, 20000);
  EXPECT_EQ(gstr1.nil.inter_b2b.non_gst_paise, 40000);
  EXPECT_EQ(gstr1.nil.inter_b2b.nil_paise, 5000);  // taxable item at rate 0
  EXPECT_EQ(gstr1.nil.intra_b2b.nil_paise, 0);
  // Only the taxable 18 % line of the first document makes a rate row.
  EXPECT_TRUE(gstr1.b2b.empty());
  ASSERT_EQ(rateRowsOf(local_b2c).size(), 1u);
  EXPECT_EQ(rateRowsOf(local_b2c)[0].gst_rate_centi, 1800);
}

TEST(GstReturns, DocumentsIssuedCountCancelledAndOrderNumbersNaturally) {
  // Two series come out: sales with nature 1 and credit notes with nature 5; the purchase adds
  // none. A cancelled document stays in the total and is also counted on its own. First and last
  // follow natural order, which compares digit runs by value, so S-2 comes before S-9 and S-11
  // ends the run.
  std::vector<ReturnDocument> docs;
  for (const char* number : {"S-9", "S-10", "S-2", "S-11"}) {
    auto d = document("Sales", "2025-01-05", 1180);
    d.vch_no = number;
    d.cancelled = std::string(number) == "S-10";
    docs.push_back(d);
  }
  auto note = document("Credit Note", "2025-01-06", 118);
  note.vch_no = "CN-1";
  docs.push_back(note);
  auto purchase = document("Purchase", "2025-01-06", 118);
  docs.push_back(purchase);
  const auto series = documentsIssued(docs);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].nature, 1);
  EXPECT_EQ(series[0].first_no, "S-2");
  EXPECT_EQ(series[0].last_no, "S-11");
  EXPECT_EQ(series[0].total, 4);
  EXPECT_EQ(series[0].cancelled, 1);
  EXPECT_EQ(series[1].nature, 5);
  EXPECT_EQ(series[1].first_no, "CN-1");
  EXPECT_TRUE(naturalLess("INV/007", "INV/10"));
  EXPECT_FALSE(naturalLess("A10", "A9"));
}

TEST(GstReturns, Gstr3bCreditRowsAndSetOffPerHead) {
  // Outward: local 1000 + 90 + 90, interstate 2000 + 360; a credit note of
  // 500 + 45 + 45. Inward: ordinary local 800 + 72 + 72; reverse charge
  // local 1000 at 5 % (25 + 25); a debit note of 100 + 9 + 9.
  ReturnDocument out_local = document("Sales", "2025-01-05", 0);
  out_local.lines = {plainLine(100000, 1800, Taxability::Taxable, 9000, 9000)};
  ReturnDocument out_inter = document("Sales", "2025-01-05", 0, "", "Gujarat");
  out_inter.lines = {plainLine(200000, 1800, Taxability::Taxable, 0, 0, 36000)};
  ReturnDocument note = document("Credit Note", "2025-01-06", 0);
  note.lines = {plainLine(50000, 1800, Taxability::Taxable, 4500, 4500)};
  ReturnDocument purchase = document("Purchase", "2025-01-07", 0);
  purchase.lines = {plainLine(80000, 1800, Taxability::Taxable, 7200, 7200),
                    plainLine(100000, 500, Taxability::Taxable, 2500, 2500, 0, true)};
  ReturnDocument debit_note = document("Debit Note", "2025-01-08", 0);
  debit_note.lines = {plainLine(10000, 1800, Taxability::Taxable, 900, 900)};
  ReturnDocument exempt_purchase = document("Purchase", "2025-01-08", 0, "", "Gujarat");
  exempt_purchase.lines = {plainLine(7000, 0, Taxability::Exempt)};
  const std::vector<ReturnDocument> docs = {out_local, out_inter, note, purchase, debit_note, exempt_purchase};

  // Outward taxable is 1,000 + 2,000 - 500 = 2,500, and CGST is 90 - 45 = 45. The reverse-charge
  // purchase shows both as inward supply and as credit. Net CGST credit is the ordinary 63 plus
  // the reverse charge's 25.
  const auto r = buildGstr3b(docs, kHome);
  EXPECT_EQ(r.outward_taxable.taxable_paise, 250000);
  EXPECT_EQ(r.outward_taxable.igst_paise, 36000);
  EXPECT_EQ(r.outward_taxable.cgst_paise, 4500);
  EXPECT_EQ(r.inward_reverse_charge.taxable_paise, 100000);
  EXPECT_EQ(r.inward_reverse_charge.cgst_paise, 2500);
  EXPECT_EQ(r.itc_reverse_charge.sgst_paise, 2500);
  EXPECT_EQ(r.itc_other.cgst_paise, 6300);  // 72 - 9 rupees
  EXPECT_EQ(r.itc_net.cgst_paise, 8800);
  // The only unregistered interstate supply is the 2,000 sale to Gujarat, listed under its place.
  ASSERT_EQ(r.unregistered_inter_state.size(), 1u);
  EXPECT_EQ(r.unregistered_inter_state[0].place_of_supply, "24");
  EXPECT_EQ(r.unregistered_inter_state[0].igst_paise, 36000);
  EXPECT_EQ(r.inward_exempt_inter_paise, 7000);
  EXPECT_EQ(r.liability.cgst_paise, 7000);  // 45 + 25
  EXPECT_EQ(r.liability.igst_paise, 36000);
  // CGST and SGST each owe 70 against 88 of credit; the 18 left of each
  // pays IGST, which has no credit of its own: 360 - 36 in cash.
  const auto set_off = setOffCredit(r.liability, r.itc_net);
  EXPECT_EQ(set_off.cgst_on_igst, 1800);
  EXPECT_EQ(set_off.sgst_on_igst, 1800);
  EXPECT_EQ(set_off.cash.cgst_paise, 0);
  EXPECT_EQ(set_off.cash.sgst_paise, 0);
  EXPECT_EQ(set_off.cash.igst_paise, 32400);
}

// The cases the GST returns screen's tests read too.
TEST(GstReturns, CreditSetOffFollowsTheOrderOfTheLaw) {
  // TAVRELLO_TESTDATA_DIR comes from the build, and the table must hold at least ten cases. Each
  // case gives a name, liability and credit by head, and the expected use of credit, cash and
  // credit left. Whole JSON objects are compared, so a missing or extra key in "used" fails the
  // case.
  std::ifstream file(std::string(TAVRELLO_TESTDATA_DIR) + "/gst_credit_set_off.json");
  ASSERT_TRUE(file) << "gst_credit_set_off.json not found";
  const auto table = nlohmann::json::parse(file);
  ASSERT_GE(table["cases"].size(), 10u);
  // Only IGST, CGST and SGST are read; cess keeps its default in these cases.
  const auto heads = [](const nlohmann::json& amounts) {
    TaxFigures figures;
    figures.igst_paise = amounts["igst"];
    figures.cgst_paise = amounts["cgst"];
    figures.sgst_paise = amounts["sgst"];
    return figures;
  };
  const auto asJson = [](const TaxFigures& figures) {
    return nlohmann::json{{"igst", figures.igst_paise}, {"cgst", figures.cgst_paise}, {"sgst", figures.sgst_paise}};
  };
  for (const auto& c : table["cases"]) {
    const auto r = setOffCredit(heads(c["liability"]), heads(c["credit"]));
    const nlohmann::json used = {{"igst_on_igst", r.igst_on_igst}, {"igst_on_cgst", r.igst_on_cgst},
                                 {"igst_on_sgst", r.igst_on_sgst}, {"cgst_on_cgst", r.cgst_on_cgst},
                                 {"cgst_on_igst", r.cgst_on_igst}, {"sgst_on_sgst", r.sgst_on_sgst},
                                 {"sgst_on_igst", r.sgst_on_igst}};
    const std::string name = c["name"];
    EXPECT_EQ(used, c["used"]) << name;
    EXPECT_EQ(asJson(r.cash), c["cash"]) << name;
    EXPECT_EQ(asJson(r.credit_left), c["credit_left"]) << name;
  }
}

// Cess credit is kept to cess: 30 of it pays 30 of the 50 owed, leaving 20 to pay in cash. The
// IGST credit of 40 pays the 10 of IGST and keeps 30, never reaching cess.
TEST(GstReturns, CessCreditPaysCessOnly) {
  TaxFigures owed, credit;
  owed.cess_paise = 5000;
  owed.igst_paise = 1000;
  credit.cess_paise = 3000;
  credit.igst_paise = 4000;
  const auto r = setOffCredit(owed, credit);
  EXPECT_EQ(r.cess_on_cess, 3000);
  EXPECT_EQ(r.cash.cess_paise, 2000);
  EXPECT_EQ(r.credit_left.igst_paise, 3000);
  EXPECT_EQ(r.cash.igst_paise, 0);
}

// netPayable nets each head on its own and never goes below zero. 1,500 of IGST credit clears the
// 1,000 of IGST but leaves all 500 of CGST to pay. setOffCredit differs here, since its results
// include IGST credit used on CGST and SGST.
TEST(GstReturns, SetOffTable) {
  struct Case {
    std::int64_t owed_igst, owed_cgst, credit_igst, credit_cgst, net_igst, net_cgst;
  };
  const Case cases[] = {{1000, 500, 400, 200, 600, 300}, {1000, 500, 1500, 0, 0, 500}, {0, 0, 100, 100, 0, 0}};
  for (const auto& c : cases) {
    TaxFigures owed, credit;
    owed.igst_paise = c.owed_igst;
    owed.cgst_paise = c.owed_cgst;
    credit.igst_paise = c.credit_igst;
    credit.cgst_paise = c.credit_cgst;
    const auto net = netPayable(owed, credit);
    EXPECT_EQ(net.igst_paise, c.net_igst);
    EXPECT_EQ(net.cgst_paise, c.net_cgst);
  }
}

// Portal dates are day first, and rates are percents. Quantities in thousandths round half away
// from zero to two places, so 1.235 becomes 1.24 and -1.235 becomes -1.24. The annual period is
// March of the financial year's end: February 2025 falls in 032025 and April 2025 in 032026. HSN
// rows are split by recipient from 2025-05-01.
TEST(GstReturns, PortalFormats) {
  EXPECT_EQ(portalDate("2025-08-05"), "05-08-2025");
  EXPECT_EQ(portalRate(1800), 18.0);
  EXPECT_EQ(portalRate(25), 0.25);
  EXPECT_EQ(portalQuantity(1235), 1.24);
  EXPECT_EQ(portalQuantity(-1235), -1.24);
  EXPECT_EQ(returnPeriodOf("2025-08-31"), "082025");
  EXPECT_EQ(annualPeriodOf("2025-02-15"), "032025");
  EXPECT_EQ(annualPeriodOf("2025-04-01"), "032026");
  EXPECT_FALSE(hsnSplitByRecipient("2025-04-30"));
  EXPECT_TRUE(hsnSplitByRecipient("2025-05-01"));
  // For code 998314 the unit becomes NA whatever was stored. Goods take the text before the
  // hyphen, and an empty unit becomes OTH.
  ReturnLine service;
  service.hsn_code = "998314";
  service.uqc = "NOS-NUMBERS";
  EXPECT_EQ(uqcCodeOf(service), "NA");
  ReturnLine goods;
  goods.hsn_code = "1006";
  goods.uqc = "KGS-KILOGRAMS";
  EXPECT_EQ(uqcCodeOf(goods), "KGS");
  goods.uqc = "";
  EXPECT_EQ(uqcCodeOf(goods), "OTH");
}
