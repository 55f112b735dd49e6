#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// What the stock aging, batch expiry and store register read. Vouchers of
// status 'normal' only; opening rows (no voucher) count before every
// voucher, whatever date they carry.

// One item's voucher movements at one hub on one day, from the day totals.
struct AgingHubDay {
  std::int64_t item_id = 0;
  std::int64_t hub_id = 0;
  std::string date;
  std::int64_t in_qty_milli = 0;    // the day's receipts
  std::int64_t net_qty_milli = 0;   // receipts less issues
  std::int64_t pool_qty_milli = 0;  // what entered the cost pool, and its value
  std::int64_t pool_paise = 0;
};
// Up to `to` (inclusive), of `hub` when given; by item, hub, date.
std::vector<AgingHubDay> agingHubDays(Database& db, const std::string& to, std::optional<std::int64_t> hub);

// Opening stock rows per item, hub and date.
struct OpeningRow {
  std::int64_t item_id = 0;
  std::int64_t hub_id = 0;
  std::string date;
  std::int64_t qty_milli = 0;
  std::int64_t value_paise = 0;
};
std::vector<OpeningRow> openingRows(Database& db, std::optional<std::int64_t> hub);

// A batch of an item, all hubs: what is on hand, and what came in (for the
// batch's cost).
struct BatchBalance {
  std::int64_t item_id = 0;
  std::string batch;
  std::int64_t qty_milli = 0;
  std::int64_t in_qty_milli = 0;
  std::int64_t in_paise = 0;
};
// Movements dated up to `to` (inclusive).
std::vector<BatchBalance> batchBalances(Database& db, const std::string& to);

// The expiry (as the lines carry it, "YYYY-MM" or a date) last written for
// each batch of an item on a voucher line; batches without one are absent.
struct BatchExpiry {
  std::int64_t item_id = 0;
  std::string batch;
  std::string expiry;
};
std::vector<BatchExpiry> batchExpiries(Database& db);

// One item's movements summed by the kind of voucher that moved them
// ("" for the opening rows) and by whether they fall before `from`.
struct KindMovement {
  std::int64_t item_id = 0;
  std::string kind;    // the voucher type's parent type, else its name
  bool before = false; // dated before `from` (openings always are)
  std::int64_t in_qty_milli = 0;
  std::int64_t out_qty_milli = 0;  // >= 0
};
// For the given items, movements dated up to `to`.
std::vector<KindMovement> movementsByKind(Database& db, const std::vector<std::int64_t>& items,
                                          const std::string& from, const std::string& to);

}  // namespace tavrello::store
