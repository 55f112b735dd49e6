/*
 * Holds the GST slabs with the day each came into force, and answers for a rate in hundredths of a
 * percent whether it exists, whether it applies on a date and, if not, why. Every public function
 * finds the rate by a linear scan of kRates through findRate. Dates are compared as YYYY-MM-DD
 * text, which sorts in calendar order.
 */
#include "domain/gst_rates.hpp"

#include <array>
#include <cmath>

namespace tavrello::domain::gst {
namespace {

struct DatedRate {
  std::int64_t centi;
  std::string_view from;  // YYYY-MM-DD; empty = since GST began
};

// The slabs in use since July 2017, and the 40 % slab of the September
// 2025 rate reform.
constexpr std::array<DatedRate, 9> kRates = {{{0, ""},
                                              {10, ""},
                                              {25, ""},
                                              {300, ""},
                                              {500, ""},
                                              {1200, ""},
                                              {1800, ""},
                                              {2800, ""},
                                              {4000, "2025-09-22"}}};

const DatedRate* findRate(std::int64_t rate_centi) {
  for (const auto& rate : kRates) {
    if (rate.centi == rate_centi) return &rate;
  }
  return nullptr;
}

std::string percentText(std::int64_t centi) {
  // Whole percent first, then the hundredths: 1250 gives "12" and cents 50, which ends in 0, so
  // ".5" makes "12.5". 25 gives "0.25", and 5 gives "0" plus ".05".
  std::string text = std::to_string(centi / 100);
  if (const auto cents = centi % 100; cents != 0) {
    text += cents % 10 == 0 ? "." + std::to_string(cents / 10) : (cents < 10 ? ".0" : ".") + std::to_string(cents);
  }
  return text;
}

// "2025-09-22" -> "22-09-2025", as dates are shown in GST messages.
std::string shownDate(std::string_view iso) {
  // Expects the full YYYY-MM-DD form. A string shorter than 8 characters makes substr throw
  // std::out_of_range.
  return std::string(iso.substr(8, 2)) + "-" + std::string(iso.substr(5, 2)) + "-" + std::string(iso.substr(0, 4));
}

}  // namespace

bool isKnownGstRate(std::int64_t rate_centi) { return findRate(rate_centi) != nullptr; }

bool isGstRateInForce(std::int64_t rate_centi, std::string_view date) {
  const auto* rate = findRate(rate_centi);
  // A rate with an empty from is in force on any date. Otherwise the text comparison admits its
  // first day and every day after it.
  return rate && (rate->from.empty() || rate->from <= date);
}

std::string knownGstRatesText() {
  std::string text;
  for (std::size_t i = 0; i < kRates.size(); ++i) {
    // ", " goes before each rate but the last, which gets " or ". The nine rates give seven commas
    // and one " or ".
    if (i > 0) text += i + 1 == kRates.size() ? " or " : ", ";
    text += percentText(kRates[i].centi);
  }
  return text;
}

std::optional<std::string> gstRateProblem(std::int64_t rate_centi, std::string_view date) {
  const auto* rate = findRate(rate_centi);
  if (!rate) return percentText(rate_centi) + " % is not a GST rate (the rates are " + knownGstRatesText() + " %)";
  // The dated case can refuse only a rate that exists, so an unknown rate always gets the first
  // message.
  if (!rate->from.empty() && date < rate->from) {
    return "the " + percentText(rate_centi) + " % rate applies only from " + shownDate(rate->from) +
           ", after this document's date " + shownDate(date);
  }
  return std::nullopt;
}

std::optional<std::int64_t> rateCentiOfPercent(double percent) {
  // Non-finite values and anything outside 0 to 100 are refused before scaling.
  if (!std::isfinite(percent) || percent < 0 || percent > 100) return std::nullopt;
  const double centi = percent * 100;
  const auto rounded = std::llround(centi);
  // The 1e-6 tolerance absorbs the binary error of decimal percents that a double cannot hold
  // exactly. 12.345 gives 1234.5, which is 0.5 from the rounded value, so it is absent.
  if (std::fabs(centi - static_cast<double>(rounded)) > 1e-6) return std::nullopt;
  return rounded;
}

}  // namespace tavrello::domain::gst
