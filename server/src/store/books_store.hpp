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
};

struct VoucherDraft {
  std::int64_t voucher_type_id = 0;
  std::string vch_no;
  std::string date;  // YYYY-MM-DD
  std::optional<std::int64_t> hub_id;
  std::string status = "normal";
  std::string extra_json = "{}";
  std::vector<PostingLine> postings;
  std::vector<MovementLine> movements;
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
