#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/report_basis.hpp"
#include "domain/report_rules.hpp"
#include "store/company_database.hpp"
#include "store/reports_store.hpp"

namespace tavrello::app {

// One voucher as the day book (and the dashboard's recent activity) shows it.
struct DaybookEntry {
  store::ReportVoucher head;
  std::string party;  // the party ledger, else the largest posting's ledger, else "Unknown"
  domain::VoucherFlow flow;
};

DaybookEntry daybookEntry(const store::ReportVoucher& head, const std::vector<store::PostingRow>& postings,
                          const LedgerClasses& classes);
// The entry's fields: date, vch_date, vch_no, unique_id ("VCH-{id}"),
// vch_type, party_name ("*** CANCELLED ***" for a cancelled voucher),
// particulars (the party even when cancelled), narration, inward, outward,
// total_amount, status, hub_id.
nlohmann::json daybookEntryJson(const DaybookEntry& entry);

// How much a caller may see: everything, or only what numbering a new
// voucher needs (for entry screens of users not granted the day book).
enum class DaybookDetail { Full, NumbersOnly };

struct Daybook {
  nlohmann::json entries = nlohmann::json::array();
  // opening_balance, balance_type, total_inward, total_outward,
  // closing_balance, closing_type (Full only).
  nlohmann::json totals = nlohmann::json::object();
};

class DaybookService {
 public:
  explicit DaybookService(store::CompanyDatabases& databases) : databases_(databases) {}

  // Every voucher dated in [from, to] (either end open when empty) of the
  // hub, by date and entry order. The opening is the cash-and-bank balance
  // before `from`; see docs/API.md for the inward/outward rule.
  Daybook daybook(std::int64_t company_id, const std::string& from, const std::string& to,
                  const std::string& hub_text, DaybookDetail detail) const;

 private:
  store::CompanyDatabases& databases_;
};

}  // namespace tavrello::app
