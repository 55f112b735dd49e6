#pragma once

// A party's credit terms as its ledger master keeps them (in the ledger's
// extra record): the credit period in days, which sets due dates; the credit
// limit in rupees, which a sale should not pass; and interest on overdue
// bills.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tavrello::app {

struct PartyTerms {
  std::int64_t credit_days = 0;         // 0: due on the bill date
  std::int64_t credit_limit_paise = 0;  // 0: no limit
  bool interest_on = false;             // `activate_interest` "Yes"
  std::int64_t interest_rate_micro = 0; // per cent a year, in millionths
};

// What cannot be read counts as absent (0, off): the master refuses bad
// values when it is saved, so only older or imported records lack them.
PartyTerms partyTermsOf(const std::string& extra_json);

// The ledger form's credit period: a whole number of days from 0 to 3650,
// absent or blank being 0. UserError Invalid otherwise.
std::int64_t creditDaysField(const nlohmann::json& body);

}  // namespace tavrello::app
