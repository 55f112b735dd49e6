/*
 * Takes supplier e-invoices into a company's table of pending bills and later turns one into a
 * purchase voucher or rejects it. Three entry paths lead into `keep`: importText for uploaded
 * text, readFolder for JSON files dropped into the company's inbox folder, and receive for bills
 * pushed with an exchange key. `keep` reads the e-invoice, requires its buyer GSTIN to equal the
 * company profile's, and inserts a row unless the store already finds the same bill. pending first
 * sweeps the folder, then lists the stored pending rows through billJson; post and reject each
 * clear one pending row inside a single write transaction.
 */
#include "app/b2b_inbox.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/edit_rights.hpp"
#include "app/einvoice_purchase.hpp"
#include "app/open_company.hpp"
#include "app/record_fields.hpp"
#include "app/supplier_ledgers.hpp"
#include "app/user_error.hpp"
#include "domain/calendar.hpp"
#include "domain/echo_text.hpp"
#include "domain/einvoice.hpp"
#include "domain/money.hpp"
#include "platform/clock.hpp"
#include "platform/crypto.hpp"
#include "platform/log.hpp"
#include "store/bill_refs_store.hpp"
#include "store/inbound_bills_store.hpp"
#include "store/masters_store.hpp"

namespace tavrello::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Caps how many folder files one pending call imports; the files are taken in sorted path order,
// and any beyond the cap stay in the folder for a later call.
constexpr std::size_t kFilesPerLook = 200;

// Trims, then uppercases byte by byte, so GSTINs compare equal regardless of case and surrounding
// spaces: " 27ab " becomes "27AB".
std::string upperTrimmed(std::string_view text) {
  auto out = trimmed(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

json rupees(std::int64_t paise) { return domain::toJsonRupees({paise}); }

// Turns a failed read into a UserError carrying the reader's own refusal text, so the user sees
// why the document is not a valid e-invoice.
domain::EInvoice readOrRefuse(const json& document) {
  auto reading = domain::readEInvoice(document);
  if (!reading.invoice) refuseInput(reading.refusal + " Nothing was imported.");
  return std::move(*reading.invoice);
}

// The bill as the inbox screen lists it; its lines in the saved line
// record form of the invoice entry.
json billJson(const store::InboundBillRow& row) {
  json items = json::array();
  // The stored document is parsed without exceptions; if it no longer reads as an e-invoice, the
  // bill is still listed, with no items and zero tax, rather than failing the whole list.
  const auto reading = domain::readEInvoice(json::parse(row.document_json, nullptr, false));
  std::int64_t tax = 0;
  if (reading.invoice) {
    for (const auto& line : reading.invoice->lines) {
      tax += line.cgst_paise + line.sgst_paise + line.igst_paise + line.cess_paise;
      // Quantities and rates are held in millionths and the GST rate in hundredths of a percent:
      // qty_micro 2500000 shows as 2.5 and gst_rate_centi 1800 as 18.
      items.push_back({{"item_name", line.description},
                       {"hsn_code", line.hsn_code},
                       {"qty", static_cast<double>(line.qty_micro) / 1e6},
                       {"unit", line.unit},
                       {"rate", static_cast<double>(line.unit_price_micro) / 1e6},
                       {"taxable_amount", rupees(line.taxable_paise)},
                       {"tax_percent", static_cast<double>(line.gst_rate_centi) / 100},
                       {"total", rupees(line.total_paise)}});
    }
  }
  // `amount` is the stored invoice total, while `tax_amount` is summed here from the parsed lines.
  return {{"id", row.bill_id},
          {"date", row.invoice_date},
          {"sender_name", row.supplier_name},
          {"sender_gstin", row.supplier_gstin},
          {"software_source", row.source},
          {"invoice_no", row.invoice_no},
          {"irn", row.irn},
          {"amount", rupees(row.total_paise)},
          {"tax_amount", rupees(tax)},
          {"received_at", row.received_at},
          {"items", std::move(items)}};
}

// Moves a handled file aside under a name not taken yet.
void moveAside(const fs::path& file, const fs::path& folder) {
  // Every filesystem call takes an error_code, so a failed move never throws; only a failed rename
  // is logged, and the file then stays where it was.
  std::error_code error;
  fs::create_directories(folder, error);
  auto target = folder / file.filename();
  // Tries bill-2.json, bill-3.json and so on while the name is taken, stopping at n = 999.
  for (int n = 2; fs::exists(target, error) && n < 1000; ++n) {
    target = folder / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
  }
  fs::rename(file, target, error);
  if (error) platform::logWarning("B2B inbox: could not move " + file.filename().string() + " aside: " + error.message());
}

// Reads the whole file as bytes; a file that cannot be opened gives empty text, which importText
// then refuses as not JSON.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lowercases the extension first, so ".JSON" also counts.
bool isJsonFile(const fs::path& file) {
  auto extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".json";
}

bool sameKey(const std::string& stored, const std::string& presented) {
  // Compared as MACs under a fresh key, so neither the content nor the
  // length of the stored key shows in the time taken.
  const auto key = platform::randomBytes(32);
  const auto a = platform::hmacSha256(key, stored);
  const auto b = platform::hmacSha256(key, presented);
  return platform::constantTimeEquals(a, b);
}

}  // namespace

// The folder is <data_dir>/inbox/Company_<id>; creation errors are swallowed, and a folder that
// cannot be read simply yields no files in readFolder.
fs::path B2bInbox::folderOf(std::int64_t company_id) const {
  const auto folder = data_dir_ / "inbox" / ("Company_" + std::to_string(company_id));
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

// Refuses when the profile has no GSTIN, so no bill can be kept or listed until one is set.
std::string B2bInbox::companyGstin(std::int64_t company_id) {
  const auto profile = companies_.profile(company_id);
  const auto gstin = upperTrimmed(textField(profile, "gstin"));
  if (gstin.empty()) {
    refuseInput("Enter the company's GSTIN in the company profile first: bills are taken only when addressed to it.");
  }
  return gstin;
}

B2bInbox::Received B2bInbox::keep(std::int64_t company_id, const json& document, const std::string& source) {
  const auto invoice = readOrRefuse(document);
  const auto own = companyGstin(company_id);
  // The invoice's buyer GSTIN is compared as read against the trimmed, uppercased profile GSTIN.
  if (invoice.buyer.gstin != own) {
    refuseInput("This bill is addressed to GSTIN " + invoice.buyer.gstin + ", not to this company (" + own +
                "). Nothing was imported.");
  }
  store::InboundBillRow row;
  row.irn = invoice.irn;
  row.supplier_gstin = invoice.seller.gstin;
  row.supplier_name = invoice.sellerName();
  row.invoice_no = invoice.invoice_no;
  row.invoice_date = invoice.invoice_date;
  // fiscal_year is the start of the financial year that holds the invoice date.
  row.fiscal_year = domain::financialYearStart(*domain::parseIsoDate(invoice.invoice_date));
  row.buyer_gstin = invoice.buyer.gstin;
  row.total_paise = invoice.total_paise;
  row.source = source;
  row.document_json = document.dump();
  row.received_at = platform::utcTimestamp(platform::unixSecondsNow());
  // The duplicate lookup and the insert run inside the same withWriter call. A duplicate returns
  // the existing bill's id with `duplicate` set and writes nothing.
  return openCompany(databases_, company_id)->withWriter([&](store::Database& db) {
    if (const auto same = store::sameInboundBill(db, row)) return Received{*same, true, row.invoice_no, row.supplier_name};
    return Received{store::insertInboundBill(db, row), false, row.invoice_no, row.supplier_name};
  });
}

B2bInbox::Received B2bInbox::importText(std::int64_t company_id, const std::string& content, const std::string& source) {
  // Size is checked before parsing, against kMaxEInvoiceBytes (1024 × 1024 bytes).
  if (content.size() > kMaxEInvoiceBytes) refuseInput("The file is larger than 1 MB: it is not one e-invoice.");
  const auto document = json::parse(content, nullptr, false);
  if (document.is_discarded()) refuseInput("The file is not JSON: choose the e-invoice's .json file. Nothing was imported.");
  return keep(company_id, document, source);
}

json B2bInbox::readFolder(std::int64_t company_id) {
  const auto folder = folderOf(company_id);
  json refused = json::array();
  std::vector<fs::path> files;
  std::error_code error;
  // Iteration stops at the first error. Entries that are not regular .json files, including the
  // `imported` subfolder, are skipped, so files already moved aside are never read again.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && isJsonFile(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  if (files.size() > kFilesPerLook) files.resize(kFilesPerLook);
  for (const auto& file : files) {
    const auto name = file.filename().string();
    try {
      // file_size returns the all-ones value when it fails with an error_code, so a file whose
      // size cannot be read is refused as too large.
      if (fs::file_size(file, error) > kMaxEInvoiceBytes) refuseInput("The file is larger than 1 MB.");
      // A duplicate bill does not throw, so it is moved aside like a new one. Only a UserError
      // leaves the file in place and reports it; any other exception propagates out of pending.
      importText(company_id, fileText(file), "Inbox Folder");
      moveAside(file, folder / "imported");
    } catch (const UserError& refusal) {
      refused.push_back({{"file", domain::echoed(name)}, {"reason", refusal.what()}});
    }
  }
  return refused;
}

json B2bInbox::pending(std::int64_t company_id, const std::string& gstin) {
  const auto own = companyGstin(company_id);
  // The caller's GSTIN is trimmed and uppercased before comparison, and a mismatch is Forbidden
  // rather than Invalid.
  if (upperTrimmed(gstin) != own) {
    throw UserError(UserError::Kind::Forbidden,
                    "This inbox holds the bills of GSTIN " + own + ", the company you are logged in to.");
  }
  // The folder is read before listing, so files dropped there appear in this same answer.
  auto refused = readFolder(company_id);
  const auto rows = openCompany(databases_, company_id)->withReader(
      [](store::Database& db) { return store::pendingInboundBills(db); });
  json bills = json::array();
  for (const auto& row : rows) bills.push_back(billJson(row));
  return {{"bills", std::move(bills)}, {"refused_files", std::move(refused)}, {"folder", folderOf(company_id).string()}};
}

void B2bInbox::reject(std::int64_t company_id, const Session& session, std::int64_t bill_id) {
  openCompany(databases_, company_id)->withWriter([&](store::Database& db) {
    // clearInboundBill returns false when no pending bill has this id, which becomes NotFound; a
    // rejection records its time and user but no voucher id.
    if (!store::clearInboundBill(db, bill_id, "rejected", std::nullopt, platform::utcTimestamp(platform::unixSecondsNow()),
                                 session.user)) {
      throw UserError(UserError::Kind::NotFound, "There is no pending bill " + std::to_string(bill_id) + " in the inbox.");
    }
  });
}

json B2bInbox::post(std::int64_t company_id, const Session& session, std::int64_t bill_id, bool hard_copy_received) {
  // The edit right is checked before any transaction is opened.
  requireEditRight(session, EditRight::Add);
  // One transaction: the supplier's new ledger, the purchase and the bill's
  // clearing go in together or not at all.
  return openCompany(databases_, company_id)->withWriter([&](store::Database& db) {
    const auto row = store::findInboundBill(db, bill_id);
    // A bill already posted or rejected counts as not found.
    if (!row || row->status != "pending") {
      throw UserError(UserError::Kind::NotFound, "There is no pending bill " + std::to_string(bill_id) + " in the inbox.");
    }
    const auto invoice = readOrRefuse(json::parse(row->document_json, nullptr, false));
    // The supplier ledger is looked up by seller GSTIN, or created inside this transaction.
    const auto supplier = findOrCreateSupplier(db, invoice.seller.gstin, invoice.sellerName());

    PurchaseNaming naming;
    // The purchase ledger is named through its system key "purchase", falling back to the literal
    // name when the key or the ledger is missing.
    const auto purchase = store::ledgerIdBySystemKey(db, "purchase");
    const auto ledger = purchase ? store::findLedger(db, *purchase) : std::nullopt;
    naming.purchase_ledger = ledger ? ledger->name : "Purchase Account";
    // Maps a line description to an existing item's stored name, or to nothing when no item has
    // that name.
    naming.item_named = [&db](const std::string& description) -> std::optional<std::string> {
      const auto id = store::itemIdByName(db, description);
      if (!id) return std::nullopt;
      return store::findItem(db, *id)->name;
    };
    const auto saved = invoices_.saveIn(
        db, company_id, session,
        purchaseBodyOf(invoice, company_id, supplier.ledger_id, row->source, hard_copy_received, naming));
    // The result is ignored because this transaction has just found the row pending.
    store::clearInboundBill(db, bill_id, "posted", saved.voucher_id, platform::utcTimestamp(platform::unixSecondsNow()),
                            session.user);
    return json{{"vch_no", saved.vch_no},
                {"unique_id", saved.unique_id},
                {"voucher_id", saved.voucher_id},
                {"party_name", supplier.name},
                {"party_created", supplier.created}};
  });
}

std::optional<B2bInbox::Received> B2bInbox::receive(const CompanyDirectory& directory, const std::string& presented_key,
                                                    const json& document, const std::string& sender) {
  // An empty key is answered as absent before any comparison is made.
  if (presented_key.empty()) return std::nullopt;
  const auto today = domain::parseIsoDate(platform::localDateToday());
  std::vector<std::int64_t> holders;
  // Each listed company's stored key is compared, skipping companies that have none; every company
  // holding the key is collected.
  for (const auto& company : directory.list(today.value_or(domain::Date{2000, 1, 1}))) {
    const auto id = company.value("company_id", std::int64_t{0});
    const auto key = settings_.openedSecret(id, "edi_exchange_key");
    if (!key.empty() && sameKey(key, presented_key)) holders.push_back(id);
  }
  if (holders.empty()) return std::nullopt;
  // Companies may share a key; the bill goes to the one it is addressed to.
  const auto buyer = document.is_object() && document.contains("BuyerDtls") && document["BuyerDtls"].is_object()
                         ? upperTrimmed(textField(document["BuyerDtls"], "Gstin"))
                         : "";
  auto chosen = holders.front();
  for (const auto id : holders) {
    const auto profile = companies_.profile(id);
    // When several holders match, the last one wins. When none matches, the first holder is kept,
    // and `keep` then refuses the bill because it is not addressed to that company.
    if (upperTrimmed(textField(profile, "gstin")) == buyer) chosen = id;
  }
  auto source = trimmed(sender);
  // The sender is trimmed and cut to 60 bytes before echoing; the source becomes "Tavrello" or
  // "Tavrello: <sender>".
  if (source.size() > 60) source.resize(60);
  return keep(chosen, document, source.empty() ? "Tavrello" : "Tavrello: " + domain::echoed(source));
}

}  // namespace tavrello::app
