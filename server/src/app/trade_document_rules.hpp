#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/record_fields.hpp"
#include "domain/calendar.hpp"
#include "domain/gst_state.hpp"
#include "domain/numbering.hpp"
#include "store/masters_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app {

// What the order and estimate calls and the invoice save share about trade
// documents: reading the screens' fields, the party and supply rules, and
// the links an invoice keeps to the orders and quotations it was drawn
// from. All run inside the caller's transaction.

std::string trimmedText(std::string text);
// A field as text: strings as they are, whole numbers written out, else "".
std::string fieldText(const nlohmann::json& record, const char* name);
nlohmann::json objectOf(const std::string& text);

// A figure of the screen (JSON number or numeric text) in micro units,
// read as the invoice arithmetic reads it; empty text and null are absent.
enum class FigureRead { Absent, Ok, Bad };
FigureRead readFigure(const nlohmann::json& record, const char* name, std::int64_t& micro);

// Whether a ledger group, or one above it, is a debtors' or creditors'
// group (its name says "Debtor" or "Creditor", as the screens judge it).
bool underDebtorsOrCreditors(store::Database& db, const std::string& group_name);
// The ids of the voucher type named `type` and of the types under it.
std::vector<std::int64_t> typeIdsUnder(store::Database& db, const std::string& type);
// Local or interstate for the party, against the company's own state.
domain::SupplyPlace supplyOf(store::Database& db, const store::LedgerRow& party);
domain::NumberingPeriod numberingPeriodOf(const store::VoucherTypeRow& type, const domain::Date& day);

// The quotation the body names in `quotation_no` (absent when it names
// none); refused when there is no such quotation or it is another party's.
std::optional<std::int64_t> quotationNamed(store::Database& db, const nlohmann::json& body, std::int64_t party_id);

}  // namespace tavrello::app
