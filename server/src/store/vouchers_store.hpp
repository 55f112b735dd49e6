#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/books_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// Reading stored vouchers back: the header with its type and party, the
// document lines, postings and bill references; finding a voucher by its
// number; the facts an invoice save checks (number taken, hub known) and
// the rates a new line may start from.

struct StoredVoucher {
  std::int64_t voucher_id = 0;
  std::int64_t voucher_type_id = 0;
  std::string type_name;
  std::string parent_type;
  std::string vch_no;
  std::string date;
  std::optional<std::int64_t> hub_id;
  std::string status;
  std::string extra_json = "{}";
  std::optional<std::int64_t> party_ledger_id;
  std::string party_name;        // empty without party
  std::string party_extra_json;  // the party ledger's extra record ("{}" without party)
  std::int64_t total_paise = 0;
  std::string narration;
  std::string place_of_supply;
  std::string created_by;
  std::string created_at;
  std::string updated_at;
};

struct StoredPosting {
  std::int64_t ledger_id = 0;
  std::string ledger_name;
  std::string group_name;
  std::int64_t amount_paise = 0;
};

std::optional<StoredVoucher> findVoucher(Database& db, std::int64_t voucher_id);
std::vector<DocumentLine> voucherLines(Database& db, std::int64_t voucher_id);
// The voucher_lines columns a DocumentLine is read from, in order, and the
// reader of one row whose first such column is at `first`.
inline constexpr const char* kDocumentLineColumns =
    "kind, item_id, ledger_id, name, description, hsn_code, unit, qty_milli, rate_centipaise, discount_centi, "
    "gst_rate_centi, taxable_paise, cgst_paise, sgst_paise, igst_paise, cess_paise, is_rcm, extra";
DocumentLine readDocumentLine(Statement& query, int first);
std::vector<StoredPosting> postingsWithLedgers(Database& db, std::int64_t voucher_id);
std::vector<BillRef> voucherBillRefs(Database& db, std::int64_t voucher_id);
std::vector<MovementLine> voucherMovements(Database& db, std::int64_t voucher_id);

// The voucher numbered `vch_no` among the vouchers of the types
// `voucher_type_ids`; the latest dated (then the latest stored) when
// several financial years share the number.
std::optional<std::int64_t> voucherIdByNumber(Database& db, const std::string& vch_no,
                                              const std::vector<std::int64_t>& voucher_type_ids);

// Whether a voucher of the type, other than `except_voucher_id`, already
// carries the number (as given, or in capitals or small letters) in [from, to] (open ends when
// empty).
bool voucherNumberTaken(Database& db, std::int64_t voucher_type_id, const std::string& vch_no,
                        const std::string& from, const std::string& to, std::int64_t except_voucher_id);

// The type name of an outward document (a sale when `notes` is false; a
// credit note or a rejection in when true), other than `except_voucher_id`,
// that carries the number (as given, or in capitals or small letters) dated
// within [from, to], of whatever voucher type of that kind: a tax invoice
// number is unique across the seller's invoice series of a financial year.
std::optional<std::string> outwardNumberHolder(Database& db, bool notes, const std::string& vch_no,
                                               const std::string& from, const std::string& to,
                                               std::int64_t except_voucher_id);

bool hubExists(Database& db, std::int64_t hub_id);

// The item's quantity (thousandths) at the hub at the end of `date`: its
// opening stock there and every counting voucher's movements up to the
// date, from the day totals.
std::int64_t itemQuantityAt(Database& db, std::int64_t item_id, std::int64_t hub_id, const std::string& date);

// The number of the invoice, other than `except_voucher_id`, that bills the
// challan `challan_id` (its extra names it as billed_challan_id); absent
// when none does.
std::optional<std::string> challanBilledBy(Database& db, std::int64_t challan_id, std::int64_t except_voucher_id);

// The party's challans of `kind` ("Delivery Note" or "Receipt Note", or a
// type under one) that are not cancelled and that no invoice bills yet, in
// date order.
std::vector<StoredVoucher> unbilledChallans(Database& db, std::int64_t party_ledger_id, const std::string& kind);

// The rate and discount of the party's latest goods line of the item on a
// voucher of one of the types (normal vouchers only).
struct LineRate {
  std::int64_t rate_centipaise = 0;
  std::int64_t discount_centi = 0;
};
std::optional<LineRate> lastLineRate(Database& db, std::int64_t party_ledger_id, std::int64_t item_id,
                                     const std::vector<std::int64_t>& voucher_type_ids);

// The latest goods line of the item on a normal voucher of one of the types
// from any party: who it was bought from and at what rate.
struct LastItemLine {
  std::string party_name;  // empty when the voucher names no party
  std::int64_t rate_centipaise = 0;
};
std::optional<LastItemLine> lastItemLine(Database& db, std::int64_t item_id,
                                         const std::vector<std::int64_t>& voucher_type_ids);

}  // namespace tavrello::store
