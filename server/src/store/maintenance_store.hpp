#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/sqlite.hpp"

namespace tavrello::store {

// The support console's view of a company file and its repairs.

struct RecordCounts {
  std::int64_t ledgers = 0;
  std::int64_t items = 0;
  std::int64_t vouchers = 0;
};
RecordCounts recordCounts(Database& db);

// What PRAGMA integrity_check reports; empty when it says "ok".
std::vector<std::string> integrityProblems(Database& db);

// REINDEX and VACUUM on a connection of its own: VACUUM cannot run inside
// a transaction, which every pooled connection is used in. Saves that
// arrive meanwhile wait on the busy timeout. Throws StoreError.
void rebuildIndexesAndCompact(const std::filesystem::path& company_file);

// Rows that belong to a voucher which no longer exists. Foreign keys keep
// them from arising while the program writes; a file edited by other tools
// or damaged on disk may still hold some.
struct OrphanRows {
  std::int64_t postings = 0;
  std::int64_t stock_movements = 0;
  std::int64_t voucher_lines = 0;
  std::int64_t bill_refs = 0;
  std::int64_t total() const { return postings + stock_movements + voucher_lines + bill_refs; }
};
OrphanRows countOrphanRows(Database& db);
// Removes them and rebuilds the day totals of the ledgers and items they
// touched from the rows that remain, so balances agree with the postings
// again. Never removes a voucher.
OrphanRows removeOrphanRows(Database& db);

struct ZeroVoucher {
  std::int64_t voucher_id = 0;
  std::string vch_type;
  std::string vch_no;
  std::string date;
};
// Vouchers whose postings move no money at all, for a person to review
// (a free replacement or a nil-rated challan is a real document).
std::vector<ZeroVoucher> zeroAmountVouchers(Database& db);

}  // namespace tavrello::store
