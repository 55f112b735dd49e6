/*
 * Serves the GST returns screen and the return files. Both entry points need a closed date range
 * and open the company for reading. They read its GSTIN and home state and gather the return
 * documents of the range for the hub scope, dropping rejections that carry no tax. report sorts
 * the documents into outward and inward lists, attaches e-way bills, and adds the HSN summary and
 * the GSTR-3B set-off. returnFile checks the return type and the company's registration, and
 * refuses when any document would make the portal reject the file. It then builds the file and
 * names it by type and period.
 */
#include "app/gst_returns_service.hpp"

#include <algorithm>

#include "app/eway_register.hpp"
#include "app/gst_document_rules.hpp"
#include "app/open_company.hpp"
#include "app/report_basis.hpp"
#include "app/user_error.hpp"
#include "domain/gst_file_checks.hpp"
#include "domain/gst_returns_json.hpp"
#include "domain/gst_state.hpp"
#include "store/company_schema.hpp"
#include "store/eway_store.hpp"
#include "store/gst_store.hpp"

namespace tavrello::app {
namespace {

using nlohmann::json;
namespace gst = domain::gst;

struct Range {
  std::string from;
  std::string to;
};

Range checkedRange(const std::string& from_text, const std::string& to_text) {
  // Unlike the other reports, neither end of the range may be left open.
  if (from_text.empty() || to_text.empty()) refuseInput("Choose both dates of the range (from_date and to_date).");
  Range range{reportDate(from_text, "from_date"), reportDate(to_text, "to_date")};
  if (range.from > range.to) refuseInput("The range starts after it ends: the from date must be on or before the to date.");
  return range;
}

struct CompanyGst {
  std::string gstin;
  std::string home_state;
};

CompanyGst companyGstOf(store::Database& db) {
  CompanyGst company;
  company.gstin = store::readCompanyInfo(db, "gstin").value_or("");
  // The home state comes from the GSTIN together with the profile's state field. An unregistered
  // company has an empty GSTIN.
  company.home_state = domain::homeStateCode(company.gstin, store::readCompanyInfo(db, "state").value_or(""));
  return company;
}

// A rejection belongs in the returns only when it carries GST.
bool belongsInReturns(const gst::ReturnDocument& document) {
  if (document.base_type != "Rejection In" && document.base_type != "Rejection Out") return true;
  // A rejection is kept when at least one line has non-zero tax. A rejection whose lines all have
  // zero tax is dropped from every list and total.
  return std::any_of(document.lines.begin(), document.lines.end(),
                     [](const gst::ReturnLine& line) { return line.taxPaise() != 0; });
}

std::vector<gst::ReturnDocument> documentsOf(store::Database& db, const std::string& hub_text, const Range& range) {
  const auto scope = resolveHubScope(db, hub_text);
  auto documents = store::gstDocumentsInRange(db, scope, {range.from, range.to});
  std::erase_if(documents, [](const gst::ReturnDocument& document) { return !belongsInReturns(document); });
  return documents;
}

// The portal refuses a whole file for one line without its HSN code or one
// number out of form; name every document to correct instead.
void refuseUnfileableDocuments(store::Database& db, const std::string& type,
                               const std::vector<gst::ReturnDocument>& documents) {
  // The problems are checked against what this return type's file holds, with the company's
  // minimum HSN digits.
  const auto problems = gst::returnFileProblems(documents, gst::fileContentsOf(type), hsnMinDigitsOf(db));
  if (problems.empty()) return;
  // At most 25 problems are listed. With 30 problems, the message lists 25 and ends "... and 5
  // more."
  constexpr std::size_t kListed = 25;
  std::string message = "The " + type + " file was not built: the portal would refuse it. Correct these first " +
                        "(give the items and ledgers their HSN/SAC code in their masters; renumber the documents):";
  for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) message += "\n- " + gst::describeProblem(problems[i]);
  if (problems.size() > kListed) message += "\n... and " + std::to_string(problems.size() - kListed) + " more.";
  refuseInput(message);
}

}  // namespace

json GstReturnsService::report(std::int64_t company_id, const std::string& from, const std::string& to,
                               const std::string& hub_text) const {
  const auto range = checkedRange(from, to);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto facts = companyGstOf(db);
    const auto documents = documentsOf(db, hub_text, range);
    json outward = json::array();
    json inward = json::array();
    for (const auto& document : documents) {
      // Cancelled documents are left out of the two lists but stay in `documents`, which the HSN
      // summary and the set-off receive.
      if (document.cancelled) continue;
      if (gst::isOutwardBase(document.base_type)) {
        outward.push_back(gst::outwardDocumentJson(document, facts.home_state));
      } else {
        inward.push_back(gst::inwardDocumentJson(document, facts.home_state));
      }
    }
    // E-way bills are read from a start derived from the range's first day and attached to the
    // outward rows.
    attachEwayBills(store::ewayBillsFrom(db, ewayLookupStart(range.from)), outward);
    json hsn = json::array();
    for (const auto& row : gst::hsnSummary(documents)) hsn.push_back(gst::hsnLineJson(row));
    return json{{"home_state", facts.home_state},
                {"company_gstin", facts.gstin},
                {"gstr1", std::move(outward)},
                {"gstr2", std::move(inward)},
                {"hsn_summary", std::move(hsn)},
                {"gstr3b", gst::gstr3bSetOffJson(documents, facts.home_state)}};
  });
}

GstReturnsService::ReturnFile GstReturnsService::returnFile(std::int64_t company_id, const std::string& type,
                                                            const std::string& from, const std::string& to,
                                                            const std::string& hub_text) const {
  // The type is checked before the company is opened.
  if (type != "GSTR1" && type != "IFF" && type != "GSTR3B" && type != "GSTR9") {
    refuseInput("The return type must be GSTR1, IFF, GSTR3B or GSTR9.");
  }
  const auto range = checkedRange(from, to);
  const auto company = openCompany(databases_, company_id);
  return company->withReader([&](store::Database& db) {
    const auto facts = companyGstOf(db);
    // A file needs a GSTIN, while the screen report above does not.
    if (!gst::isRegistered(facts.gstin)) {
      refuseInput("Set the company's GSTIN in the company profile before building a return file.");
    }
    const auto documents = documentsOf(db, hub_text, range);
    // This throws before anything is built when any document fails the file checks.
    refuseUnfileableDocuments(db, type, documents);
    const gst::FileHeader header{facts.gstin, range.from, range.to, facts.home_state};
    json file;
    // A monthly file is named by the period of the range's end. GSTR9 is renamed by the annual
    // period of its start.
    std::string period = gst::returnPeriodOf(range.to);
    if (type == "GSTR3B") {
      file = gst::gstr3bFile(documents, header);
    } else if (type == "GSTR9") {
      file = gst::gstr9File(documents, header);
      period = gst::annualPeriodOf(range.from);
    } else {
      // GSTR1 and IFF share one builder, with a flag telling them apart.
      file = gst::gstr1File(documents, header, type == "IFF");
    }
    return ReturnFile{"GST_Return_" + type + "_" + period + ".json",
                      file.dump(-1, ' ', false, json::error_handler_t::replace)};
  });
}

}  // namespace tavrello::app
