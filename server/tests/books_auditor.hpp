#pragma once

// An independent check of a company file's books, for scenario tests: it
// recomputes from the raw rows what the server keeps up to date as it goes,
// and lists every disagreement. It shares no code with the server's
// posting path, only the schema.

#include <filesystem>
#include <string>
#include <vector>

namespace books_audit {

// Problems found, one sentence each; empty when the books are consistent:
// - every voucher's postings sum to zero;
// - ledger day totals equal the postings of normal vouchers per ledger and
//   day, and item day totals the stock movements of normal vouchers plus
//   openings per item, hub and day (no missing, extra or differing rows);
// - every trading document (sales, purchase, notes, rejections, and types
//   under them) with a total has postings, and one entered with lines has
//   its party's posting equal to its total;
// - no posting, movement, line or bill reference without its voucher.
std::vector<std::string> auditCompanyFile(const std::filesystem::path& company_file);

// Every row of every table of the file as text, in a fixed order: equal
// digests mean equal contents (used to show a refused call wrote nothing).
std::string contentDigest(const std::filesystem::path& company_file);

}  // namespace books_audit
