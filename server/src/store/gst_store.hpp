#pragma once

// The trading documents of a period as the GST returns read them: sales and
// purchase invoices, notes and rejections (and the user's types under
// them) with their stored lines and the party's GST facts. Read through the
// date indexes of vouchers ((date), or (hub_id, date) for one hub) and
// (voucher_id, line_no) of the lines; nothing outside the range is loaded.

#include <string>
#include <vector>

#include "domain/gst_returns.hpp"
#include "store/reports_store.hpp"
#include "store/sqlite.hpp"

namespace tavrello::store {

// Documents of status normal, and the cancelled ones (flagged, without
// lines: only the count of documents issued needs them), by date then
// entry order. For an accounting voucher the party is its first account
// (the screen's party), not the sales or purchase ledger it is booked to.
std::vector<domain::gst::ReturnDocument> gstDocumentsInRange(Database& db, const HubScope& scope,
                                                             const DateRange& range);

}  // namespace tavrello::store
