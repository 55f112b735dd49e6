#include "store/company_schema.hpp"

namespace tavrello::store {

const std::vector<Migration>& companyMigrations() {
  static const std::vector<Migration> migrations = {
      {1,
       "company_info",
       {
           // Facts about the company that have one value each (name,
           // GSTIN, state, books beginning...). Kept as key/value text so the
           // profile can grow without a migration per field.
           "CREATE TABLE company_info ("
           "  key   TEXT PRIMARY KEY,"
           "  value TEXT NOT NULL"
           ") WITHOUT ROWID",
       }},
      {2,
       "books_users_settings",
       {
           // The chart of accounts. Names are unique without regard to
           // (ASCII) case, as people type them. `system_key` finds a
           // built-in row whatever it is renamed to; `extra` keeps fields
           // this program does not know, so they round-trip unchanged.
           "CREATE TABLE account_groups ("
           "  group_id             INTEGER PRIMARY KEY,"
           "  name                 TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  parent_id            INTEGER REFERENCES account_groups (group_id),"
           "  nature               TEXT NOT NULL CHECK (nature IN ('Assets', 'Liabilities', 'Income', 'Expenses')),"
           "  affects_gross_profit INTEGER NOT NULL DEFAULT 0 CHECK (affects_gross_profit IN (0, 1)),"
           "  is_builtin           INTEGER NOT NULL DEFAULT 0 CHECK (is_builtin IN (0, 1)),"
           "  system_key           TEXT UNIQUE,"
           "  extra                TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX account_groups_by_parent ON account_groups (parent_id)",
           // Opening balances in paise, debit positive. group_id is NULL
           // only for a primary ledger (Profit & Loss A/c).
           "CREATE TABLE ledgers ("
           "  ledger_id             INTEGER PRIMARY KEY,"
           "  name                  TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  group_id              INTEGER REFERENCES account_groups (group_id),"
           "  opening_balance_paise INTEGER NOT NULL DEFAULT 0,"
           "  is_builtin            INTEGER NOT NULL DEFAULT 0 CHECK (is_builtin IN (0, 1)),"
           "  system_key            TEXT UNIQUE,"
           "  extra                 TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX ledgers_by_group ON ledgers (group_id)",
           "CREATE TABLE voucher_types ("
           "  voucher_type_id INTEGER PRIMARY KEY,"
           "  name            TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  parent_type     TEXT NOT NULL,"
           "  is_builtin      INTEGER NOT NULL DEFAULT 0 CHECK (is_builtin IN (0, 1)),"
           "  extra           TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           // Branches and godowns; vouchers and stock movements name one.
           "CREATE TABLE hubs ("
           "  hub_id     INTEGER PRIMARY KEY,"
           "  name       TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  hub_type   TEXT NOT NULL,"
           "  is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),"
           "  extra      TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           // The company's settings record, one JSON object; secrets inside
           // it are sealed with the installation's key.
           "CREATE TABLE settings_record ("
           "  singleton INTEGER PRIMARY KEY CHECK (singleton = 1),"
           "  record    TEXT NOT NULL CHECK (json_valid(record))"
           ")",
           "CREATE TABLE users ("
           "  user_id       INTEGER PRIMARY KEY,"
           "  username      TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  password_hash TEXT NOT NULL,"
           "  role          TEXT NOT NULL CHECK (role IN ('Admin', 'Staff')),"
           "  permissions   TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(permissions)),"
           "  created_at    TEXT NOT NULL"
           ")",
           // Failed logins and recovery-PIN attempts, kept in the company
           // file so that restarting the server does not reset the count.
           "CREATE TABLE failed_attempts ("
           "  kind      TEXT NOT NULL CHECK (kind IN ('login', 'pin')),"
           "  user_key  TEXT NOT NULL,"
           "  failed_at INTEGER NOT NULL"
           ")",
           "CREATE INDEX failed_attempts_by_user ON failed_attempts (kind, user_key, failed_at)",
       }},
      {3,
       "items_and_books",
       {
           // Item groups and items, like the ledger side: names unique
           // without regard to case, unknown fields kept in `extra`.
           "CREATE TABLE item_groups ("
           "  group_id   INTEGER PRIMARY KEY,"
           "  name       TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  parent_id  INTEGER REFERENCES item_groups (group_id),"
           "  is_builtin INTEGER NOT NULL DEFAULT 0 CHECK (is_builtin IN (0, 1)),"
           "  extra      TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "INSERT INTO item_groups (name, is_builtin) VALUES ('Primary', 1)",
           "CREATE TABLE items ("
           "  item_id  INTEGER PRIMARY KEY,"
           "  name     TEXT NOT NULL COLLATE NOCASE UNIQUE,"
           "  group_id INTEGER NOT NULL REFERENCES item_groups (group_id),"
           "  extra    TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX items_by_group ON items (group_id)",
           // The books. A voucher is stored whole: its postings (debit
           // positive, summing to zero) and stock movements go in with it in
           // one transaction. Only vouchers of status 'normal' count in the
           // day totals; the others keep their rows for the registers.
           "CREATE TABLE vouchers ("
           "  voucher_id      INTEGER PRIMARY KEY,"
           "  voucher_type_id INTEGER NOT NULL REFERENCES voucher_types (voucher_type_id),"
           "  vch_no          TEXT NOT NULL,"
           "  date            TEXT NOT NULL,"
           "  hub_id          INTEGER REFERENCES hubs (hub_id),"
           "  status          TEXT NOT NULL DEFAULT 'normal'"
           "                  CHECK (status IN ('normal', 'cancelled', 'optional', 'post-dated')),"
           "  extra           TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX vouchers_by_type_date ON vouchers (voucher_type_id, date, vch_no)",
           "CREATE INDEX vouchers_by_date ON vouchers (date)",
           "CREATE TABLE postings ("
           "  posting_id   INTEGER PRIMARY KEY,"
           "  voucher_id   INTEGER NOT NULL REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  ledger_id    INTEGER NOT NULL REFERENCES ledgers (ledger_id),"
           "  date         TEXT NOT NULL,"
           "  amount_paise INTEGER NOT NULL"
           ")",
           // Covering: a ledger's statement or balance for a range reads
           // only this index.
           "CREATE INDEX postings_by_ledger_date ON postings (ledger_id, date, amount_paise)",
           "CREATE INDEX postings_by_voucher ON postings (voucher_id)",
           // voucher_id NULL: an item's opening stock.
           "CREATE TABLE stock_movements ("
           "  movement_id INTEGER PRIMARY KEY,"
           "  voucher_id  INTEGER REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  item_id     INTEGER NOT NULL REFERENCES items (item_id),"
           "  hub_id      INTEGER NOT NULL REFERENCES hubs (hub_id),"
           "  batch       TEXT NOT NULL DEFAULT '',"
           "  date        TEXT NOT NULL,"
           "  qty_milli   INTEGER NOT NULL,"
           "  value_paise INTEGER NOT NULL"
           ")",
           "CREATE INDEX stock_movements_by_item ON stock_movements (item_id, hub_id, date, qty_milli, value_paise)",
           "CREATE INDEX stock_movements_by_voucher ON stock_movements (voucher_id)",
           // Running day totals, written with the postings they sum, so a
           // balance for any range reads ledgers x days, not every posting.
           "CREATE TABLE ledger_day_totals ("
           "  ledger_id    INTEGER NOT NULL,"
           "  date         TEXT NOT NULL,"
           "  amount_paise INTEGER NOT NULL,"
           "  PRIMARY KEY (ledger_id, date)"
           ") WITHOUT ROWID",
           "CREATE TABLE item_day_totals ("
           "  item_id     INTEGER NOT NULL,"
           "  hub_id      INTEGER NOT NULL,"
           "  date        TEXT NOT NULL,"
           "  qty_milli   INTEGER NOT NULL,"
           "  value_paise INTEGER NOT NULL,"
           "  PRIMARY KEY (item_id, hub_id, date)"
           ") WITHOUT ROWID",
       }},
      {4,
       "voucher_documents",
       {
           // What an entry screen saves beside the postings: the header
           // fields reports filter and sort on, the document's lines with
           // their tax split, the bill-wise references and the edit log.
           // A voucher's unique reference is "VCH-{voucher_id}".
           "ALTER TABLE vouchers ADD COLUMN party_ledger_id INTEGER REFERENCES ledgers (ledger_id)",
           "ALTER TABLE vouchers ADD COLUMN total_paise INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE vouchers ADD COLUMN narration TEXT NOT NULL DEFAULT ''",
           // Two-digit GST state code of the place of supply; empty when
           // the voucher has no tax.
           "ALTER TABLE vouchers ADD COLUMN place_of_supply TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE vouchers ADD COLUMN created_by TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE vouchers ADD COLUMN created_at TEXT NOT NULL DEFAULT ''",
           "ALTER TABLE vouchers ADD COLUMN updated_at TEXT NOT NULL DEFAULT ''",
           "CREATE INDEX vouchers_by_party ON vouchers (party_ledger_id, date)",
           "CREATE INDEX vouchers_by_number ON vouchers (vch_no)",
           "CREATE INDEX vouchers_by_hub_date ON vouchers (hub_id, date)",
           // Fixed-point scales are in the names: rates in 1/10000 rupee
           // (centipaise), percentages in hundredths of a percent.
           "CREATE TABLE voucher_lines ("
           "  line_id          INTEGER PRIMARY KEY,"
           "  voucher_id       INTEGER NOT NULL REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  line_no          INTEGER NOT NULL,"
           "  kind             TEXT NOT NULL CHECK (kind IN ('item', 'ledger')),"
           "  item_id          INTEGER REFERENCES items (item_id),"
           "  ledger_id        INTEGER REFERENCES ledgers (ledger_id),"
           "  name             TEXT NOT NULL,"
           "  description      TEXT NOT NULL DEFAULT '',"
           "  hsn_code         TEXT NOT NULL DEFAULT '',"
           "  unit             TEXT NOT NULL DEFAULT '',"
           "  qty_milli        INTEGER NOT NULL DEFAULT 0,"
           "  rate_centipaise  INTEGER NOT NULL DEFAULT 0,"
           "  discount_centi   INTEGER NOT NULL DEFAULT 0,"
           "  gst_rate_centi   INTEGER NOT NULL DEFAULT 0,"
           "  taxable_paise    INTEGER NOT NULL DEFAULT 0,"
           "  cgst_paise       INTEGER NOT NULL DEFAULT 0,"
           "  sgst_paise       INTEGER NOT NULL DEFAULT 0,"
           "  igst_paise       INTEGER NOT NULL DEFAULT 0,"
           "  cess_paise       INTEGER NOT NULL DEFAULT 0,"
           "  is_rcm           INTEGER NOT NULL DEFAULT 0 CHECK (is_rcm IN (0, 1)),"
           "  extra            TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX voucher_lines_by_voucher ON voucher_lines (voucher_id, line_no)",
           "CREATE INDEX voucher_lines_by_item ON voucher_lines (item_id)",
           // Bill-wise details of a party's posting. amount_paise is signed
           // like the posting it details (debit positive): an invoice's New
           // Ref for a debtor is positive, the receipt settling it negative.
           "CREATE TABLE bill_refs ("
           "  bill_ref_id  INTEGER PRIMARY KEY,"
           "  voucher_id   INTEGER NOT NULL REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  ledger_id    INTEGER NOT NULL REFERENCES ledgers (ledger_id),"
           "  ref_type     TEXT NOT NULL CHECK (ref_type IN ('New Ref', 'Agst Ref', 'Advance', 'On Account')),"
           "  ref_no       TEXT NOT NULL DEFAULT '',"
           "  date         TEXT NOT NULL,"
           "  due_date     TEXT NOT NULL DEFAULT '',"
           "  amount_paise INTEGER NOT NULL"
           ")",
           "CREATE INDEX bill_refs_by_ledger ON bill_refs (ledger_id, ref_no)",
           "CREATE INDEX bill_refs_by_voucher ON bill_refs (voucher_id)",
           // Every creation, alteration, cancellation and deletion, with the
           // record before and after. No foreign key: the log outlives the
           // voucher it describes.
           "CREATE TABLE edit_log ("
           "  log_id      INTEGER PRIMARY KEY,"
           "  at          TEXT NOT NULL,"
           "  username    TEXT NOT NULL,"
           "  action      TEXT NOT NULL CHECK (action IN ('create', 'alter', 'cancel', 'delete')),"
           "  entity      TEXT NOT NULL DEFAULT 'voucher',"
           "  entity_id   INTEGER,"
           "  vch_type    TEXT NOT NULL DEFAULT '',"
           "  vch_no      TEXT NOT NULL DEFAULT '',"
           "  before_json TEXT NOT NULL DEFAULT 'null' CHECK (json_valid(before_json)),"
           "  after_json  TEXT NOT NULL DEFAULT 'null' CHECK (json_valid(after_json))"
           ")",
           "CREATE INDEX edit_log_by_entity ON edit_log (entity, entity_id)",
       }},
      // Invoices used to date their bills' due dates from the party's
      // credit limit in rupees read as days. Ledgers now keep a credit
      // period of their own (none for existing ones), so those dates are
      // dropped and reports fall back to the bill date plus the credit
      // period. Due dates typed on accounting vouchers stay.
      {5,
       "bill due dates from the credit period",
       {
           "UPDATE bill_refs SET due_date = '' WHERE ref_type = 'New Ref' AND voucher_id IN "
           "(SELECT voucher_id FROM vouchers "
           "WHERE COALESCE(json_extract(extra, '$.entry_mode'), '') <> 'accounting')",
       }},
      {6,
       "trade_documents",
       {
           // Orders, quotations and proforma invoices: commitments and
           // offers that post nothing, numbered in their voucher type's
           // series like vouchers. `source_document_id` is the quotation an
           // order was made from.
           "CREATE TABLE trade_documents ("
           "  document_id        INTEGER PRIMARY KEY,"
           "  kind               TEXT NOT NULL CHECK (kind IN ('order', 'estimate')),"
           "  voucher_type_id    INTEGER NOT NULL REFERENCES voucher_types (voucher_type_id),"
           "  doc_no             TEXT NOT NULL,"
           "  date               TEXT NOT NULL,"
           "  party_ledger_id    INTEGER NOT NULL REFERENCES ledgers (ledger_id),"
           "  taxable_paise      INTEGER NOT NULL DEFAULT 0,"
           "  cgst_paise         INTEGER NOT NULL DEFAULT 0,"
           "  sgst_paise         INTEGER NOT NULL DEFAULT 0,"
           "  igst_paise         INTEGER NOT NULL DEFAULT 0,"
           "  total_paise        INTEGER NOT NULL DEFAULT 0,"
           "  place_of_supply    TEXT NOT NULL DEFAULT '',"
           "  narration          TEXT NOT NULL DEFAULT '',"
           "  source_document_id INTEGER REFERENCES trade_documents (document_id),"
           "  extra              TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra)),"
           "  created_by         TEXT NOT NULL DEFAULT '',"
           "  created_at         TEXT NOT NULL DEFAULT '',"
           "  updated_at         TEXT NOT NULL DEFAULT ''"
           ")",
           "CREATE INDEX trade_documents_by_type ON trade_documents (voucher_type_id, date, doc_no)",
           "CREATE INDEX trade_documents_by_party ON trade_documents (party_ledger_id, date)",
           "CREATE INDEX trade_documents_by_source ON trade_documents (source_document_id)",
           // Scales as in voucher_lines; the figures as typed ride in extra.
           "CREATE TABLE trade_document_lines ("
           "  line_id         INTEGER PRIMARY KEY,"
           "  document_id     INTEGER NOT NULL REFERENCES trade_documents (document_id) ON DELETE CASCADE,"
           "  line_no         INTEGER NOT NULL,"
           "  item_id         INTEGER NOT NULL REFERENCES items (item_id),"
           "  name            TEXT NOT NULL,"
           "  size            TEXT NOT NULL DEFAULT '',"
           "  unit            TEXT NOT NULL DEFAULT '',"
           "  qty_milli       INTEGER NOT NULL,"
           "  rate_centipaise INTEGER NOT NULL DEFAULT 0,"
           "  gst_rate_centi  INTEGER NOT NULL DEFAULT 0,"
           "  taxable_paise   INTEGER NOT NULL DEFAULT 0,"
           "  cgst_paise      INTEGER NOT NULL DEFAULT 0,"
           "  sgst_paise      INTEGER NOT NULL DEFAULT 0,"
           "  igst_paise      INTEGER NOT NULL DEFAULT 0,"
           "  extra           TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(extra))"
           ")",
           "CREATE INDEX trade_document_lines_by_document ON trade_document_lines (document_id, line_no)",
           "CREATE INDEX trade_document_lines_by_item ON trade_document_lines (item_id)",
           // Which order line an invoice line fulfils, with the quantity it
           // invoices. Goes with the invoice (deleting it reopens the
           // quantity); an order line that has any cannot be removed.
           "CREATE TABLE order_fulfilments ("
           "  voucher_id    INTEGER NOT NULL REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  line_no       INTEGER NOT NULL,"
           "  order_line_id INTEGER NOT NULL REFERENCES trade_document_lines (line_id),"
           "  qty_milli     INTEGER NOT NULL,"
           "  PRIMARY KEY (voucher_id, line_no)"
           ") WITHOUT ROWID",
           "CREATE INDEX order_fulfilments_by_line ON order_fulfilments (order_line_id)",
           // The quotation an invoice was made from.
           "CREATE TABLE invoice_quotations ("
           "  voucher_id   INTEGER PRIMARY KEY REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  quotation_id INTEGER NOT NULL REFERENCES trade_documents (document_id)"
           ")",
           "CREATE INDEX invoice_quotations_by_quotation ON invoice_quotations (quotation_id)",
       }},
      {7,
       "stock_cost_pool",
       {
           // Whether a movement enters its item's weighted average cost pool:
           // receipts at a cost do (purchases, customers' returns at their
           // cost), and so do returns to suppliers (leaving at the purchase's
           // cost); sales and moves between hubs only change the quantity.
           // Until now every inward voucher movement entered it.
           "ALTER TABLE stock_movements ADD COLUMN in_cost_pool INTEGER NOT NULL DEFAULT 0 "
           "CHECK (in_cost_pool IN (0, 1))",
           "UPDATE stock_movements SET in_cost_pool = 1 WHERE voucher_id IS NOT NULL AND qty_milli > 0",
           // The day totals keep, beside the net, the inward quantity of
           // vouchers and what entered the cost pool, so the stock summary
           // and the valuation read days, never every movement.
           "ALTER TABLE item_day_totals ADD COLUMN in_qty_milli INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE item_day_totals ADD COLUMN pool_qty_milli INTEGER NOT NULL DEFAULT 0",
           "ALTER TABLE item_day_totals ADD COLUMN pool_paise INTEGER NOT NULL DEFAULT 0",
           "UPDATE item_day_totals SET (in_qty_milli, pool_qty_milli, pool_paise) = ("
           "  SELECT IFNULL(SUM(m.qty_milli), 0), IFNULL(SUM(m.qty_milli), 0), IFNULL(SUM(m.value_paise), 0) "
           "  FROM stock_movements m JOIN vouchers v ON v.voucher_id = m.voucher_id AND v.status = 'normal' "
           "  WHERE m.item_id = item_day_totals.item_id AND m.hub_id = item_day_totals.hub_id "
           "  AND m.date = item_day_totals.date AND m.qty_milli > 0)",
       }},
      {8,
       "closed orders",
       {
           // An order the business has given up on: its open quantity is no
           // longer offered to invoices, and what was invoiced stays.
           "ALTER TABLE trade_documents ADD COLUMN closed INTEGER NOT NULL DEFAULT 0 CHECK (closed IN (0, 1))",
       }},
      {9,
       "bills of materials and price lists",
       {
           // A recipe: what one unit of a finished item consumes. Saving a
           // recipe adds a version and retires the one before, which stays
           // so that a production booked against it still names what it
           // consumed. Exactly one version per item is current.
           "CREATE TABLE boms ("
           "  bom_id     INTEGER PRIMARY KEY,"
           "  item_id    INTEGER NOT NULL REFERENCES items (item_id),"
           "  version    INTEGER NOT NULL CHECK (version > 0),"
           "  saved_at   TEXT NOT NULL,"
           "  saved_by   TEXT NOT NULL DEFAULT '',"
           "  is_current INTEGER NOT NULL DEFAULT 1 CHECK (is_current IN (0, 1)),"
           "  UNIQUE (item_id, version)"
           ")",
           "CREATE UNIQUE INDEX boms_current ON boms (item_id) WHERE is_current = 1",
           // Quantities in millionths of a unit, exactly as typed.
           "CREATE TABLE bom_components ("
           "  bom_id    INTEGER NOT NULL REFERENCES boms (bom_id),"
           "  position  INTEGER NOT NULL,"
           "  item_id   INTEGER NOT NULL REFERENCES items (item_id),"
           "  qty_micro INTEGER NOT NULL CHECK (qty_micro > 0),"
           "  PRIMARY KEY (bom_id, position)"
           ") WITHOUT ROWID",
           "CREATE INDEX bom_components_by_item ON bom_components (item_id)",
           // A price list is whole: the rates of one level from its
           // applicable date until the level's next list takes over.
           "CREATE TABLE price_lists ("
           "  list_id         INTEGER PRIMARY KEY,"
           "  price_level     TEXT NOT NULL COLLATE NOCASE,"
           "  applicable_date TEXT NOT NULL,"
           "  saved_at        TEXT NOT NULL,"
           "  saved_by        TEXT NOT NULL DEFAULT '',"
           "  UNIQUE (price_level, applicable_date)"
           ")",
           // Rates and discount percents in millionths, exactly as typed.
           "CREATE TABLE price_list_rates ("
           "  list_id        INTEGER NOT NULL REFERENCES price_lists (list_id),"
           "  item_id        INTEGER NOT NULL REFERENCES items (item_id),"
           "  rate_micro     INTEGER NOT NULL CHECK (rate_micro >= 0),"
           "  discount_micro INTEGER NOT NULL CHECK (discount_micro BETWEEN 0 AND 100000000),"
           "  PRIMARY KEY (list_id, item_id)"
           ") WITHOUT ROWID",
           "CREATE INDEX price_list_rates_by_item ON price_list_rates (item_id)",
       }},
      {10,
       "bank_clearings",
       {
           // The date the bank cleared a voucher's line on a bank ledger,
           // with the net amount it cleared: an alteration that changes
           // that amount (or dates the voucher after the clearing) drops it.
           "CREATE TABLE bank_clearings ("
           "  voucher_id   INTEGER NOT NULL REFERENCES vouchers (voucher_id) ON DELETE CASCADE,"
           "  ledger_id    INTEGER NOT NULL REFERENCES ledgers (ledger_id),"
           "  bank_date    TEXT NOT NULL,"
           "  amount_paise INTEGER NOT NULL,"
           "  PRIMARY KEY (ledger_id, voucher_id)"
           ") WITHOUT ROWID",
           "CREATE INDEX bank_clearings_by_voucher ON bank_clearings (voucher_id)",
       }},
      {11,
       "batch index",
       {
           // The batch expiry report reads only the movements that name a
           // batch (and the lines of their vouchers); a partial index keeps
           // that to those rows. No expression in it: a restored backup is
           // checked with the schema distrusted.
           "CREATE INDEX stock_movements_by_batch ON stock_movements (item_id, batch, voucher_id, qty_milli, "
           "value_paise) WHERE batch <> ''",
       }},
      {12,
       "e-way bills and the B2B inbox",
       {
           // Each e-way bill the portal issued, against the number and date
           // of the document it was asked for (the invoice is usually saved
           // just after, under that number), as the portal answered it.
           "CREATE TABLE eway_bills ("
           "  ewb_id       INTEGER PRIMARY KEY,"
           "  ewb_no       TEXT NOT NULL UNIQUE,"
           "  ewb_date     TEXT NOT NULL DEFAULT '',"
           "  valid_upto   TEXT NOT NULL DEFAULT '',"
           "  doc_no       TEXT NOT NULL COLLATE NOCASE,"
           "  doc_date     TEXT NOT NULL,"
           "  vehicle_no   TEXT NOT NULL DEFAULT '',"
           "  distance_km  INTEGER NOT NULL DEFAULT 0,"
           "  generated_at TEXT NOT NULL,"
           "  generated_by TEXT NOT NULL DEFAULT ''"
           ")",
           "CREATE INDEX eway_bills_by_doc ON eway_bills (doc_no, doc_date)",
           // Purchase bills suppliers sent electronically (e-invoices),
           // waiting to be posted or rejected. A bill is kept once: by its
           // IRN, and by the supplier's invoice number in its financial
           // year. `document` is the e-invoice as received.
           "CREATE TABLE inbound_bills ("
           "  bill_id        INTEGER PRIMARY KEY,"
           "  irn            TEXT NOT NULL DEFAULT '',"
           "  supplier_gstin TEXT NOT NULL,"
           "  supplier_name  TEXT NOT NULL,"
           "  invoice_no     TEXT NOT NULL COLLATE NOCASE,"
           "  invoice_date   TEXT NOT NULL,"
           "  fiscal_year    INTEGER NOT NULL,"
           "  buyer_gstin    TEXT NOT NULL,"
           "  total_paise    INTEGER NOT NULL,"
           "  source         TEXT NOT NULL DEFAULT '',"
           "  status         TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'posted', 'rejected')),"
           "  voucher_id     INTEGER REFERENCES vouchers (voucher_id) ON DELETE SET NULL,"
           "  document       TEXT NOT NULL CHECK (json_valid(document)),"
           "  received_at    TEXT NOT NULL,"
           "  cleared_at     TEXT NOT NULL DEFAULT '',"
           "  cleared_by     TEXT NOT NULL DEFAULT ''"
           ")",
           "CREATE UNIQUE INDEX inbound_bills_by_irn ON inbound_bills (irn) WHERE irn <> ''",
           "CREATE UNIQUE INDEX inbound_bills_by_invoice ON inbound_bills (supplier_gstin, invoice_no, fiscal_year)",
           "CREATE INDEX inbound_bills_by_status ON inbound_bills (status, invoice_date)",
       }},
  };
  return migrations;
}

std::optional<std::string> readCompanyInfo(Database& db, std::string_view key) {
  auto& query = db.cached("SELECT value FROM company_info WHERE key = ?1");
  query.bindAll(key);
  std::optional<std::string> value;
  if (query.step()) value = query.columnText(0);
  query.reset();
  return value;
}

std::map<std::string, std::string> readAllCompanyInfo(Database& db) {
  std::map<std::string, std::string> info;
  auto query = db.prepare("SELECT key, value FROM company_info");
  while (query.step()) info.emplace(query.columnText(0), query.columnText(1));
  return info;
}

void writeCompanyInfo(Database& db, std::string_view key, std::string_view value) {
  db.cached(
        "INSERT INTO company_info (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
      .bindAll(key, value)
      .run();
}

}  // namespace tavrello::store
