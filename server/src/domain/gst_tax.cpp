#include "domain/gst_tax.hpp"

#include "domain/decimal_figure.hpp"
#include "domain/money.hpp"

namespace tavrello::domain {
namespace {

constexpr std::int64_t kMicro = kMicroPerUnit;

// q x r x (100 % - d) in paise, all three in micro units:
// (q / 1e6) x (r / 1e6) rupees x (1e8 - d) / 1e8 x 100 paise.
constexpr std::int64_t kHundredPercentMicro = 100 * kMicro;
constexpr std::int64_t kGoodsScale = 1'000'000'000'000'000'000LL;  // 1e6 x 1e6 x 1e8 / 100

// floor division for a positive denominator.
__int128 floorDiv(__int128 numerator, __int128 denominator) {
  __int128 quotient = numerator / denominator;
  if ((numerator % denominator != 0) && (numerator < 0)) --quotient;
  return quotient;
}

// amount x numerator / denominator rounded half away from zero, in 128 bits.
std::int64_t proportion(__int128 amount, __int128 numerator, std::int64_t denominator) {
  return divideRoundingHalfAwayFromZero(amount * numerator, denominator);
}

void addTax(TaxLineResult& line, std::int64_t tax, bool local) {
  if (local) {
    const auto halves = splitIntoHalves(tax);
    line.cgst_paise = halves.cgst_paise;
    line.sgst_paise = halves.sgst_paise;
  } else {
    line.igst_paise = tax;
  }
}

}  // namespace

std::optional<std::int64_t> goodsAmountPaise(std::int64_t qty_micro, std::int64_t rate_micro,
                                             std::int64_t discount_micro) {
  // Bounded before the last product so it stays inside 128 bits: |q x r|
  // is at most 1e30 (1e18 rupees) and |100 % - d| at most 1e8 (a discount
  // from 0 to 200 %; callers accept 0 to 100).
  const __int128 gross = static_cast<__int128>(qty_micro) * rate_micro;
  const __int128 limit = static_cast<__int128>(1'000'000'000'000'000LL) * 1'000'000'000'000LL;  // 1e30
  const __int128 kept = kHundredPercentMicro - static_cast<__int128>(discount_micro);
  if (gross > limit || gross < -limit || kept > kHundredPercentMicro || kept < -kHundredPercentMicro) {
    return std::nullopt;
  }
  const __int128 paise_times_scale = gross * kept;
  const __int128 bound = static_cast<__int128>(kMaxLineAmountPaise) * kGoodsScale;
  if (paise_times_scale > bound || paise_times_scale < -bound) return std::nullopt;
  return divideRoundingHalfAwayFromZero(paise_times_scale, kGoodsScale);
}

std::int64_t taxAtRateMicroPaise(std::int64_t taxable_paise, std::int64_t gst_rate_micro) {
  return proportion(taxable_paise, gst_rate_micro, kHundredPercentMicro);
}

std::int64_t taxAtRatePaise(std::int64_t taxable_paise, std::int64_t gst_rate_centi) {
  return taxAtRateMicroPaise(taxable_paise, gst_rate_centi * 10'000);
}

TaxHalves splitIntoHalves(std::int64_t tax_paise) {
  const std::int64_t sgst = tax_paise / 2;  // truncates toward zero
  return {tax_paise - sgst, sgst};
}

DocumentTax computeDocumentTax(std::span<const TaxLineInput> lines, bool local) {
  DocumentTax result;
  result.lines.resize(lines.size());

  std::int64_t goods_base = 0;
  std::int64_t charges = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& in = lines[i];
    auto& out = result.lines[i];
    if (!in.is_ledger) {
      if (in.qty_micro <= 0) continue;
      out.amount_paise = goodsAmountPaise(in.qty_micro, in.rate_micro, in.discount_micro).value_or(0);
      goods_base += out.amount_paise;
    } else {
      out.amount_paise = in.amount_paise;
      if (!in.is_rcm && in.gst_rate_micro == 0) {
        out.spread = true;
        charges += in.amount_paise;
      }
    }
  }

  // Shares of the charges by running totals: the share of the goods up to
  // line i is charges x (amounts so far) / base, rounded; each line takes
  // the step from the line before, so the shares add up to the charges
  // exactly and each is within a paisa of its exact proportion.
  std::int64_t running_amount = 0;
  std::int64_t shared_so_far = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& in = lines[i];
    auto& out = result.lines[i];
    if (in.is_ledger) {
      if (out.spread) {
        // Without goods the charge is taxable value as it stands, untaxed.
        if (goods_base <= 0) out.taxable_paise = in.amount_paise;
        result.taxable_paise += out.taxable_paise;
        continue;
      }
      out.taxable_paise = in.amount_paise;
      result.taxable_paise += out.taxable_paise;
      TaxLineResult taxed;
      addTax(taxed, taxAtRateMicroPaise(in.amount_paise, in.gst_rate_micro), local);
      out.cgst_paise = taxed.cgst_paise;
      out.sgst_paise = taxed.sgst_paise;
      out.igst_paise = taxed.igst_paise;
      if (in.is_rcm) {
        result.rcm_cgst_paise += out.cgst_paise;
        result.rcm_sgst_paise += out.sgst_paise;
        result.rcm_igst_paise += out.igst_paise;
      } else {
        result.cgst_paise += out.cgst_paise;
        result.sgst_paise += out.sgst_paise;
        result.igst_paise += out.igst_paise;
      }
      continue;
    }
    if (in.qty_micro <= 0) continue;
    std::int64_t share = 0;
    if (goods_base > 0 && charges != 0) {
      running_amount += out.amount_paise;
      const std::int64_t shared_now = proportion(charges, running_amount, goods_base);
      share = shared_now - shared_so_far;
      shared_so_far = shared_now;
    }
    out.taxable_paise = out.amount_paise + share;
    result.taxable_paise += out.taxable_paise;
    addTax(out, taxAtRateMicroPaise(out.taxable_paise, in.gst_rate_micro), local);
    result.cgst_paise += out.cgst_paise;
    result.sgst_paise += out.sgst_paise;
    result.igst_paise += out.igst_paise;
  }
  return result;
}

std::int64_t roundToRupeeHalfUp(std::int64_t paise) {
  // floor((paise + 50) / 100) rupees: halves go up, toward +infinity.
  return static_cast<std::int64_t>(floorDiv(static_cast<__int128>(paise) + 50, 100) * 100);
}

}  // namespace tavrello::domain
