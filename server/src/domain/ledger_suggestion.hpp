#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

// Proposes the ledger a bank line belongs to, from what the books already
// know: a party whose name the narration carries, a UPI handle or the
// words of an earlier voucher's narration booked against a ledger.

struct NamedLedger {
  std::int64_t id = 0;
  std::string name;
};

// An earlier voucher: the narration it was saved with and the ledger on
// its other side.
struct BookedNarration {
  std::int64_t ledger_id = 0;
  std::string ledger_name;
  std::string narration;
};

struct LedgerSuggestion {
  std::optional<NamedLedger> ledger;  // absent: nothing matched
  std::string reason;                 // "upi_handle", "party_name", "narration_words", or empty
};

LedgerSuggestion suggestLedger(std::string_view narration, const std::vector<NamedLedger>& ledgers,
                               const std::vector<BookedNarration>& history);

// The UPI handles (name@bank) a narration carries, lower case.
std::vector<std::string> upiHandlesIn(std::string_view narration);

// The words of a narration that can tell parties apart: upper case,
// without numbers, bank jargon (UPI, NEFT, TRF...) and words under three
// letters.
std::vector<std::string> significantWords(std::string_view text);

}  // namespace tavrello::domain
