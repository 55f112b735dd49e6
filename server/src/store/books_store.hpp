#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// The books: vouchers, their postings and stock movements, and the day
// totals kept beside them. See docs/ARCHITECTURE.md, "Books".

struct PostingLine {
  std::int64_t ledger_id = 0;
  std::int64_t amount_paise = 0;  // debit positive, credit negative
};

struct MovementLine {
  std::int64_t item_id = 0;
  std::int64_t hub_id = 0;
  std::string batch;
  std::int64_t qty_milli = 0;    // inward positive
  std::int64_t value_paise = 0;  // signed like the quantity
  // Whether the movement enters the item's weighted average cost pool with
  // its quantity and value (see domain/stock_valuation.hpp): absent, a
  // voucher's inward movement does and its outward one does not. A return
  // to a supplier sets it (it leaves at the purchase's cost); a move
  // between hubs clears it on both sides.
  std::optional<bool> in_cost_pool;
};

// One line of a document as entered: goods (kind "item") or a ledger line
// such as freight (kind "ledger"), with the tax the server computed for it.
struct DocumentLine {
  std::string kind = "item";  // "item" or "ledger"
  std::optional<std::int64_t> item_id;
  std::optional<std::int64_t> ledger_id;
  std::string name;
  std::string description;
  std::string hsn_code;
  std::string unit;
  std::int64_t qty_milli = 0;
  std::int64_t rate_centipaise = 0;  // 1/10000 rupee
  std::int64_t discount_centi = 0;   // hundredths of a percent
  std::int64_t gst_rate_centi = 0;   // hundredths of a percent
  std::int64_t taxable_paise = 0;
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cess_paise = 0;
  bool is_rcm = false;
  std::string extra_json = "{}";
};

// A bill-wise reference of a party's posting, signed like that posting.
struct BillRef {
  std::int64_t ledger_id = 0;
  std::string ref_type;  // "New Ref", "Agst Ref", "Advance", "On Account"
  std::string ref_no;
  std::string due_date;  // YYYY-MM-DD or empty
  std::int64_t amount_paise = 0;
};

struct VoucherDraft {
  std::int64_t voucher_type_id = 0;
  std::string vch_no;
  std::string date;  // YYYY-MM-DD
  std::optional<std::int64_t> hub_id;
  // "normal" counts in the books; "cancelled", "optional" and "post-dated"
  // keep their rows but stay out of the day totals.
  std::string status = "normal";
  std::string extra_json = "{}";
  std::optional<std::int64_t> party_ledger_id;
  std::int64_t total_paise = 0;  // the document's headline amount, as shown in registers
  std::string narration;
  std::string place_of_supply;  // two-digit state code
  std::string created_by;
  std::string created_at;  // ISO date-time, UTC
  std::vector<PostingLine> postings;
  std::vector<MovementLine> movements;
  std::vector<DocumentLine> lines;
  std::vector<BillRef> bill_refs;
};

// One row of the edit log.
struct EditLogEntry {
  std::string at;  // ISO date-time, UTC
  std::string username;
  std::string action;  // "create", "alter", "cancel", "delete"
  std::string entity = "voucher";
  std::optional<std::int64_t> entity_id;
  std::string vch_type;
  std::string vch_no;
  std::string before_json = "null";
  std::string after_json = "null";
};

// Postings that do not sum to zero; nothing was written.
class UnbalancedVoucherError : public StoreError {
 public:
  explicit UnbalancedVoucherError(std::int64_t imbalance_paise)
      : StoreError("voucher postings do not sum to zero", 0), imbalance_paise_(imbalance_paise) {}
  std::int64_t imbalancePaise() const { return imbalance_paise_; }

 private:
  std::int64_t imbalance_paise_;
};

// Writes the whole voucher: its row, postings, movements and the day totals
// they change. Must run inside the caller's write transaction (the
// company's withWriter), so a failure anywhere leaves nothing behind.
// Throws UnbalancedVoucherError before writing anything when the postings
// do not sum to zero.
std::int64_t postVoucher(Database& db, const VoucherDraft& voucher);

// Alteration: the voucher keeps its id (so its "VCH-" reference stays
// valid) while everything else is replaced by `voucher`: its old rows leave
// the day totals, the new ones enter. Same transaction rule and balance
// check as postVoucher.
void replaceVoucher(Database& db, std::int64_t voucher_id, const VoucherDraft& voucher);

// Moves a voucher to another status ("normal", "cancelled", "optional",
// "post-dated"), taking its postings and movements into or out of the day
// totals as the status change demands. Rows are kept.
void setVoucherStatus(Database& db, std::int64_t voucher_id, const std::string& status);

// Removes the voucher with its postings, movements, lines and references,
// after taking its share out of the day totals.
void deleteVoucher(Database& db, std::int64_t voucher_id);

// Post-dated vouchers dated on or before `today` become normal (and enter
// the day totals). Answers how many changed.
int promoteDuePostDated(Database& db, const std::string& today);

void appendEditLog(Database& db, const EditLogEntry& entry);

// An item's opening stock: a movement without voucher, counted in the day
// totals like any other.
void writeOpeningStock(Database& db, const MovementLine& movement, const std::string& date);
// Replaces the item's opening stock rows (and their share of the day
// totals) by `opening`, or removes them when absent.
void replaceOpeningStock(Database& db, std::int64_t item_id, const std::optional<MovementLine>& opening,
                         const std::string& date);

// Each ledger's net posted amount (paise, debit positive) over the dates
// [from, to], either end open when empty, from the day totals. Ledgers
// without postings in the range are absent. Openings are not included.
std::map<std::int64_t, std::int64_t> ledgerPostedTotals(Database& db, const std::string& from, const std::string& to);

// Each item's stock (qty_milli) over all hubs and dates.
std::map<std::int64_t, std::int64_t> itemStockTotals(Database& db);

// The numbers of the vouchers of a type dated in [from, to] (open ends when
// empty).
std::vector<std::string> voucherNumbers(Database& db, std::int64_t voucher_type_id, const std::string& from,
                                        const std::string& to);

// Why a ledger, item or voucher type cannot be deleted: a sentence naming
// the first use found, or absent when nothing uses it. New tables that
// refer to masters (bills of materials, price lists...) are added here.
std::optional<std::string> ledgerUse(Database& db, std::int64_t ledger_id);
std::optional<std::string> itemUse(Database& db, std::int64_t item_id);
std::optional<std::string> voucherTypeUse(Database& db, std::int64_t voucher_type_id);

}  // namespace tavrello::store
