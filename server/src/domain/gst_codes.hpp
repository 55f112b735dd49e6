#pragma once

// The forms GST law and the portal's return files require of the codes on a
// supply: the HSN or SAC code of goods and services, and the number of a
// tax invoice or note. Each check answers why a value is refused (a phrase
// to put after the field's name), or nothing when it is accepted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrello::domain::gst {

// HSN / SAC codes have 4, 6 or 8 digits (chapter heading, sub-heading,
// tariff item). The portal takes at least 4 digits, or 6 when the
// taxpayer's turnover is above the limit: `min_digits`.
inline constexpr int kMinHsnDigits = 4;
std::optional<std::string> hsnCodeProblem(std::string_view code, int min_digits = kMinHsnDigits);

// Services are classified by SAC codes, which all begin with 99.
bool isServiceCode(std::string_view code);

// A tax invoice (or note) number: at most 16 characters of letters, digits,
// "-" and "/".
inline constexpr std::size_t kMaxInvoiceNumberLength = 16;
std::optional<std::string> invoiceNumberProblem(std::string_view number);

// A numbering rule writes prefix, a counter of at least `counter_digits`
// digits, and suffix. It is refused when its prefix or suffix holds a
// character an invoice number may not have, or when its first number
// (`start`, padded) is already longer than an invoice number may be.
std::optional<std::string> invoiceNumberingProblem(std::string_view prefix, std::string_view suffix,
                                                   std::int64_t start, int counter_digits);

// How many counter digits the rule leaves room for (0 when none).
int counterRoom(std::string_view prefix, std::string_view suffix);

}  // namespace tavrello::domain::gst
