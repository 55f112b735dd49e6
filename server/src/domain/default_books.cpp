/*
 * Holds the seed rows a new company's books are created from. Each table is a function-local
 * static built on its first call and returned by reference for the whole run. Groups name their
 * parent, and ledgers their group, by key string, not by position, so a caller inserting them must
 * resolve keys. Because parents are listed before children, rows can be inserted in table order.
 * natureName gives the display word for a group's nature.
 */
#include "domain/default_books.hpp"

namespace tavrello::domain {

// Each of the four natures maps to its capitalised English name.
std::string_view natureName(Nature nature) {
  switch (nature) {
    case Nature::Assets:
      return "Assets";
    case Nature::Liabilities:
      return "Liabilities";
    case Nature::Income:
      return "Income";
    case Nature::Expenses:
      return "Expenses";
  }
  // Reached only by a value outside the four enumerators, for example one made by a cast; it falls
  // back to "Assets".
  return "Assets";
}

// Every key is unique, and every non-empty parent key names a group listed earlier. A sub-group
// has the same nature as its parent, and Suspense and Branch / Divisions stand as primary
// liability groups.
const std::vector<GroupSeed>& defaultGroups() {
  using enum Nature;
  // Only the trading groups (sales, purchases, direct incomes and expenses)
  // take part in gross profit; everything else goes to net profit or the
  // balance sheet.
  static const std::vector<GroupSeed> groups = {
      {"capital_account", "Capital Account", "", Liabilities, false},
      {"reserves_surplus", "Reserves & Surplus", "capital_account", Liabilities, false},
      {"current_assets", "Current Assets", "", Assets, false},
      {"bank_accounts", "Bank Accounts", "current_assets", Assets, false},
      {"cash_in_hand", "Cash-in-Hand", "current_assets", Assets, false},
      {"deposits_asset", "Deposits (Asset)", "current_assets", Assets, false},
      {"loans_advances_asset", "Loans & Advances (Asset)", "current_assets", Assets, false},
      {"stock_in_hand", "Stock-in-Hand", "current_assets", Assets, false},
      {"sundry_debtors", "Sundry Debtors", "current_assets", Assets, false},
      {"current_liabilities", "Current Liabilities", "", Liabilities, false},
      {"duties_taxes", "Duties & Taxes", "current_liabilities", Liabilities, false},
      {"provisions", "Provisions", "current_liabilities", Liabilities, false},
      {"sundry_creditors", "Sundry Creditors", "current_liabilities", Liabilities, false},
      {"loans_liability", "Loans (Liability)", "", Liabilities, false},
      {"bank_od", "Bank OD A/c", "loans_liability", Liabilities, false},
      {"secured_loans", "Secured Loans", "loans_liability", Liabilities, false},
      {"unsecured_loans", "Unsecured Loans", "loans_liability", Liabilities, false},
      {"fixed_assets", "Fixed Assets", "", Assets, false},
      {"investments", "Investments", "", Assets, false},
      {"misc_expenses_asset", "Misc. Expenses (ASSET)", "", Assets, false},
      {"sales_accounts", "Sales Accounts", "", Income, true},
      {"purchase_accounts", "Purchase Accounts", "", Expenses, true},
      {"direct_incomes", "Direct Incomes", "", Income, true},
      {"indirect_incomes", "Indirect Incomes", "", Income, false},
      {"direct_expenses", "Direct Expenses", "", Expenses, true},
      {"indirect_expenses", "Indirect Expenses", "", Expenses, false},
      {"suspense", "Suspense A/c", "", Liabilities, false},
      {"branch_divisions", "Branch / Divisions", "", Liabilities, false},
  };
  // The static is built once, the first time this is called; the language makes that first build
  // safe across threads.
  return groups;
}

// Each group key here names a group in defaultGroups. The GST ledgers are split into output and
// input and into CGST, SGST and IGST under Duties & Taxes. Round Off sits under Indirect Expenses,
// so it reaches net profit, not gross profit.
const std::vector<LedgerSeed>& defaultLedgers() {
  static const std::vector<LedgerSeed> ledgers = {
      {"cash", "Cash", "cash_in_hand"},
      {"sales", "Sales Account", "sales_accounts"},
      {"purchase", "Purchase Account", "purchase_accounts"},
      {"output_cgst", "Output CGST", "duties_taxes"},
      {"output_sgst", "Output SGST", "duties_taxes"},
      {"output_igst", "Output IGST", "duties_taxes"},
      {"input_cgst", "Input CGST", "duties_taxes"},
      {"input_sgst", "Input SGST", "duties_taxes"},
      {"input_igst", "Input IGST", "duties_taxes"},
      {"round_off", "Round Off", "indirect_expenses"},
      {"profit_loss", "Profit & Loss A/c", ""},
  };
  // Returned by reference; the rows live for the whole run.
  return ledgers;
}

// Nineteen types, each naming itself as its parent type, so every built-in type stands at its own
// root.
const std::vector<VoucherTypeSeed>& builtInVoucherTypes() {
  static const std::vector<VoucherTypeSeed> types = {
      {"Sales", "Sales"},
      {"Purchase", "Purchase"},
      {"Credit Note", "Credit Note"},
      {"Debit Note", "Debit Note"},
      {"Receipt", "Receipt"},
      {"Payment", "Payment"},
      {"Contra", "Contra"},
      {"Journal", "Journal"},
      {"Sales Order", "Sales Order"},
      {"Purchase Order", "Purchase Order"},
      {"Quotation", "Quotation"},
      {"Proforma Invoice", "Proforma Invoice"},
      {"Delivery Note", "Delivery Note"},
      {"Receipt Note", "Receipt Note"},
      {"Rejection In", "Rejection In"},
      {"Rejection Out", "Rejection Out"},
      {"Stock Journal", "Stock Journal"},
      {"Physical Stock", "Physical Stock"},
      {"Manufacturing Journal", "Manufacturing Journal"},
  };
  return types;
}

}  // namespace tavrello::domain
