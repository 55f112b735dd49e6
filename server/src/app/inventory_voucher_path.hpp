#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "store/books_store.hpp"
#include "store/masters_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::app::inventory {

// The one way an inventory voucher (stock journal, challan, physical count,
// production) is saved: the header read from the body, the type, hub and
// rights checked and the voucher being altered opened inside the write
// transaction, then numbered, stored through store::postVoucher or
// store::replaceVoucher and written to the edit log. Each kind only builds
// its draft's lines and movements in between.

nlohmann::json objectOf(const std::string& text);

// The kind a voucher type books as: its parent, or itself for a built-in.
std::string kindOf(const std::string& name, const std::string& parent);

struct Header {
  std::string type_name;
  std::string date;
  std::optional<std::int64_t> sent_hub;
  std::string edit_reference;
  std::string vch_no;
  std::string narration;
};

// vch_type (else `default_type`), voucher_date or vch_date, hub_id (not
// "ALL"), edit_vch_no, vch_no ("AUTO" or empty: the next number),
// narration. UserError Invalid for a body that is not an object or a bad
// date.
Header readHeader(const nlohmann::json& body, const std::string& default_type);

// The type, hub and (for an alteration) the voucher being replaced.
struct Opened {
  store::VoucherTypeRow type;
  std::string kind;
  std::int64_t hub_id = 0;
  std::optional<std::int64_t> old_id;
  nlohmann::json before;
  std::string created_by;
};

// The hub sent, which must exist, else the company's default hub.
std::int64_t hubOrMain(store::Database& db, std::optional<std::int64_t> sent, const std::string& what);

// Checks the type is one of `kinds` (or under one), the Staff user's
// screens, the hub, the lock date (new and, for an alteration, old date)
// and that an altered voucher is of the same kind and not cancelled.
Opened openVoucher(store::Database& db, const Session& session, const Header& header,
                   const std::set<std::string>& kinds);

// Numbers, stores (or replaces) and logs the voucher.
SavedInvoice storeVoucher(store::Database& db, const Session& session, const Header& header, const Opened& opened,
                          store::VoucherDraft draft);

// Thousandths of a unit, as the stock tables keep them, from millionths.
std::int64_t milli(std::int64_t micro);

}  // namespace tavrello::app::inventory
