/*
 * Upserts and reads rows of the eway_bills table through the database's cached statements.
 * recordEwayBill inserts a bill or, when its ewb_no already exists, overwrites every other column
 * with the new values, and ewayBillsFrom reads the rows back filtered by document date.
 */
#include "store/eway_store.hpp"

namespace tavrello::store {

void recordEwayBill(Database& db, const EwayBillRow& row) {
  db.cached(
        "INSERT INTO eway_bills (ewb_no, ewb_date, valid_upto, doc_no, doc_date, vehicle_no, distance_km, "
        "generated_at, generated_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
        "ON CONFLICT (ewb_no) DO UPDATE SET ewb_date = excluded.ewb_date, valid_upto = excluded.valid_upto, "
        "doc_no = excluded.doc_no, doc_date = excluded.doc_date, vehicle_no = excluded.vehicle_no, "
        "distance_km = excluded.distance_km, generated_at = excluded.generated_at, "
        "generated_by = excluded.generated_by")
      .bindAll(row.ewb_no, row.ewb_date, row.valid_upto, row.doc_no, row.doc_date, row.vehicle_no, row.distance_km,
               row.generated_at, row.generated_by)
      .run();
}

// Dates compare as text, which matches date order for YYYY-MM-DD, and rows sharing a doc_date come
// out in ewb_id order.
std::vector<EwayBillRow> ewayBillsFrom(Database& db, const std::string& from) {
  auto& query = db.cached(
      "SELECT ewb_no, ewb_date, valid_upto, doc_no, doc_date, vehicle_no, distance_km, generated_at, generated_by "
      "FROM eway_bills WHERE doc_date >= ?1 ORDER BY doc_date, ewb_id");
  query.bindAll(from);
  std::vector<EwayBillRow> rows;
  while (query.step()) {
    rows.push_back({query.columnText(0), query.columnText(1), query.columnText(2), query.columnText(3),
                    query.columnText(4), query.columnText(5), query.columnInt64(6), query.columnText(7),
                    query.columnText(8)});
  }
  // Resets the cached statement so the next call can rebind and step it from the start.
  query.reset();
  return rows;
}

}  // namespace tavrello::store
