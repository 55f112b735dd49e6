#pragma once

// The queries of the dashboard, the day book, the ledger statement and the
// business alerts. Every one is served by an index: day totals for
// company-wide balances, (hub_id, date) and (date) on vouchers for ranges,
// (voucher_id) and (ledger_id, date, amount) on postings.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// Which vouchers a query counts by hub: every hub (no hub_id), or one hub,
// optionally with the vouchers stamped with no hub (those belong to the
// default hub).
struct HubScope {
  std::optional<std::int64_t> hub_id;
  bool with_unstamped = false;

  bool everyHub() const { return !hub_id.has_value(); }
};

// A date range; an empty end is open.
struct DateRange {
  std::string from;
  std::string to;
};

struct GroupLink {
  std::int64_t group_id = 0;
  std::optional<std::int64_t> parent_id;
  std::string system_key;  // empty for a group the user made
};
std::vector<GroupLink> listGroupLinks(Database& db);

// Each ledger's net amount (debit positive) posted by normal vouchers in
// the range and scope. Ledgers without postings are absent. Openings are
// not included.
std::map<std::int64_t, std::int64_t> postedByLedger(Database& db, const HubScope& scope, const DateRange& range);

// The same per ledger and month ("YYYY-MM").
std::map<std::pair<std::int64_t, std::string>, std::int64_t> postedByLedgerAndMonth(Database& db,
                                                                                    const HubScope& scope,
                                                                                    const DateRange& range);

struct ReportVoucher {
  std::int64_t voucher_id = 0;
  std::string type_name;
  std::string kind;  // the type's parent type: "Sales", "Receipt", ...
  std::string vch_no;
  std::string date;
  std::optional<std::int64_t> hub_id;
  std::string status;
  std::optional<std::int64_t> party_ledger_id;
  std::int64_t total_paise = 0;
  std::string narration;
  std::string entry_mode;  // "accounting" for the accounting voucher entry's, else empty
};

enum class VoucherOrder { Oldest, Latest };

// The vouchers of the range and scope by date (then entry order); all
// statuses unless `normal_only`; at most `limit` when given.
std::vector<ReportVoucher> vouchersInRange(Database& db, const HubScope& scope, const DateRange& range,
                                         VoucherOrder order, bool normal_only, std::optional<int> limit = {});

struct PostingRow {
  std::int64_t ledger_id = 0;
  std::int64_t amount_paise = 0;
};

// The postings of every voucher of the range and scope, by voucher, each in
// posting order.
std::map<std::int64_t, std::vector<PostingRow>> postingsInRange(Database& db, const HubScope& scope,
                                                                const DateRange& range);
std::vector<PostingRow> voucherPostings(Database& db, std::int64_t voucher_id);

// A document's tax figures, summed over its lines.
struct LineTaxes {
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cess_paise = 0;
};
// The line totals of every voucher of the range and scope that has lines,
// by voucher: what the registers show beside each voucher.
std::map<std::int64_t, LineTaxes> lineTaxesInRange(Database& db, const HubScope& scope, const DateRange& range);

// One line of a ledger's statement: the ledger's net amount in one normal
// voucher.
struct StatementRow {
  std::int64_t voucher_id = 0;
  std::string date;
  std::string vch_no;
  std::string type_name;
  std::string narration;
  std::int64_t amount_paise = 0;  // debit positive
  std::string kind;               // the type's parent type
  std::string entry_mode;         // as ReportVoucher's
};
std::vector<StatementRow> ledgerStatementRows(Database& db, std::int64_t ledger_id, const DateRange& range);
// Every posting of the vouchers that post to `ledger_id` in the range, by
// voucher: what the statement's counter-accounts are chosen from.
std::map<std::int64_t, std::vector<PostingRow>> postingsBesideLedger(Database& db, std::int64_t ledger_id,
                                                                     const DateRange& range);
// The ledger's net posted amount on days before `date`, from the day
// totals (its opening not included).
std::int64_t ledgerPostedBefore(Database& db, std::int64_t ledger_id, const std::string& date);

// A bill of a party that is not settled: its New Ref and Agst Refs of normal
// vouchers netted by (ledger, ref_no).
struct OpenBill {
  std::int64_t ledger_id = 0;
  std::string ref_no;
  std::string bill_date;  // the New Ref's date; empty when only Agst Refs exist
  std::string due_date;   // as entered on the New Ref; may be empty
  std::int64_t pending_paise = 0;  // debit positive
};
std::vector<OpenBill> openBills(Database& db);

struct ItemStock {
  std::int64_t item_id = 0;
  std::string name;
  std::int64_t qty_milli = 0;
  std::string extra_json = "{}";
};
// Every item with its stock over all hubs and dates, from the day totals.
std::vector<ItemStock> itemStocks(Database& db);

}  // namespace tavrello::store
