/*
 * Adds up a voucher's signed amounts in 128 bits and reports any nonzero total as its imbalance.
 */
#include "domain/posting.hpp"

namespace tavrello::domain {

std::optional<__int128> postingImbalance(std::span<const std::int64_t> amounts_paise) {
  __int128 sum = 0;
  for (std::int64_t amount : amounts_paise) sum += amount;
  if (sum == 0) return std::nullopt;
  return sum;
}

}  // namespace tavrello::domain
