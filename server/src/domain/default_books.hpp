#pragma once

#include <string_view>
#include <vector>

namespace tavrello::domain {

// What every new company starts with: the standard Indian chart of account
// groups, the ledgers an invoice needs, the built-in voucher types and a
// main hub. All of it is marked built-in, so deleting it can be refused.
//
// `key` is a fixed name for code to find a row by, whatever the user later
// renames it to (the sales invoice posts to the ledger keyed "output_cgst",
// not to whatever is called "Output CGST" today).

enum class Nature { Assets, Liabilities, Income, Expenses };
std::string_view natureName(Nature nature);

struct GroupSeed {
  std::string_view key;
  std::string_view name;
  std::string_view parent_key;  // empty for a primary group
  Nature nature;
  bool affects_gross_profit;
};

struct LedgerSeed {
  std::string_view key;
  std::string_view name;
  std::string_view group_key;  // empty for a primary ledger (Profit & Loss A/c)
};

struct VoucherTypeSeed {
  std::string_view name;
  std::string_view parent_type;
};

// Parents come before their children.
const std::vector<GroupSeed>& defaultGroups();
const std::vector<LedgerSeed>& defaultLedgers();
const std::vector<VoucherTypeSeed>& builtInVoucherTypes();

inline constexpr std::string_view kDefaultHubName = "Main Branch";
// The first of the hub screen's default hub types.
inline constexpr std::string_view kDefaultHubType = "Branch / Main Store";

}  // namespace tavrello::domain
