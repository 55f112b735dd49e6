#pragma once

#include <string>
#include <string_view>

namespace tavrello::domain {

// The ledger group a new account most likely belongs under, from words in
// its name ("HDFC Bank" -> "Bank Accounts", "Shop Rent" -> "Indirect
// Expenses"). A name with no telling word is taken for a customer, the most
// common new ledger: "Sundry Debtors".
std::string guessLedgerGroup(std::string_view ledger_name);

}  // namespace tavrello::domain
