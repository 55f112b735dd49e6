#pragma once

// When a buyer must pay a micro or small enterprise (MSMED Act 2006,
// section 15): on the day agreed in writing, which may not be later than
// 45 days after the goods or services were accepted; with no agreed day,
// within 15 days. Medium enterprises are registered under the same Act but
// the section does not bind their buyers. Dates are YYYY-MM-DD texts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrello::domain {

inline constexpr std::int64_t kMsmeAgreedDaysCap = 45;
inline constexpr std::int64_t kMsmeDaysWithoutAgreement = 15;

enum class MsmeClass { Micro, Small, Medium, Unstated };

// The ledger master's `msme_type` ("Micro", "Small", "Medium", any case);
// anything else is Unstated.
MsmeClass msmeClassOf(std::string_view msme_type);

// Whether the payment rule binds the buyer. A supplier marked MSME without
// a class is taken at its word as micro or small: the rule is the one that
// protects it, and the master can say Medium.
bool boundByPaymentRule(MsmeClass msme_class);

// The last day of payment under the rule for a bill accepted on
// `bill_date`: the agreed due date (the one stored with the bill, else the
// bill date plus `credit_days`) capped at 45 days, or 15 days when nothing
// was agreed (no stored date and no credit period). Empty for an
// unreadable bill date.
std::string msmeDueDate(const std::string& bill_date, const std::string& agreed_due, std::int64_t credit_days);

// An unpaid bill of a supplier, oldest first; amounts positive (what is
// owed).
struct MsmeBill {
  std::string ref_no;
  std::string date;
  std::string agreed_due;  // the due date stored with the bill, may be empty
  std::int64_t pending_paise = 0;
  std::optional<std::int64_t> voucher_id;  // absent for an opening bill
};

// Payments and advances set against no bill still pay the supplier: they
// are taken off the oldest bills first (the order the law counts delay
// in), so the bills add up to what is really owed. `unallocated_paise` is
// the sum of such amounts (positive). Bills paid off in full are dropped.
std::vector<MsmeBill> afterUnallocatedPayments(std::span<const MsmeBill> oldest_first, std::int64_t unallocated_paise);

}  // namespace tavrello::domain
