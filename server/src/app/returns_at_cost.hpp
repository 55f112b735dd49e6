#pragma once

#include <string>
#include <vector>

#include "store/books_store.hpp"

namespace tavrello::app {

// Values the goods of a return at cost, so that a return books no profit on
// stock. Goods a customer sends back (Credit Note, Rejection In) come in at
// the item's weighted average cost at the date of the sale they came out on
// (`original_vch_no`, a sale's number), else at the return's own date;
// goods sent back to a supplier (Debit Note, Rejection Out) leave the cost
// pool at what the named purchase brought them in at, else at the return's
// own value (what the purchase account is credited with). Other documents'
// movements are left as they are. `movements` are the return's, signed.
void valueReturnsAtCost(store::Database& db, const std::string& parent_type, const std::string& original_vch_no,
                        const std::string& date, std::vector<store::MovementLine>& movements);

}  // namespace tavrello::app
