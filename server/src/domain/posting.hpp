#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tavrello::domain {

// Double entry: the signed amounts of one voucher (debit positive) must add
// up to exactly zero. Absent when they do; otherwise the imbalance in paise.
// Sums are taken in 128 bits, so even hostile amounts cannot overflow into a
// false "balanced".
std::optional<__int128> postingImbalance(std::span<const std::int64_t> amounts_paise);

}  // namespace tavrello::domain
