#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/company_directory.hpp"
#include "app/company_service.hpp"
#include "app/invoice_service.hpp"
#include "app/session.hpp"
#include "app/settings_service.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

inline constexpr std::size_t kMaxEInvoiceBytes = 1024 * 1024;

// The B2B inbox: purchase bills that suppliers send as e-invoices (the
// government's e-invoice JSON), held as pending until the user posts one as
// a purchase or rejects it.
//
// Bills arrive three ways: a file the user imports, a file dropped into
// the company's inbox folder (read each time the inbox is opened), and a
// bill another installation sends over the network with the exchange key
// both sides keep in their settings (`edi_exchange_key`, sealed like every
// secret). A bill is taken only when its buyer is this company (its
// GSTIN); the same IRN, or the same supplier invoice number in a financial
// year, is kept once. A refused bill writes nothing.
class B2bInbox {
 public:
  B2bInbox(std::filesystem::path data_dir, store::CompanyDatabases& databases, CompanyService& companies,
           SettingsService& settings, InvoiceService& invoices)
      : data_dir_(std::move(data_dir)),
        databases_(databases),
        companies_(companies),
        settings_(settings),
        invoices_(invoices) {}

  struct Received {
    std::int64_t bill_id = 0;
    bool duplicate = false;  // the inbox already had it
    std::string invoice_no;
    std::string supplier_name;
  };

  // An e-invoice file's text. `source` names where it came from. UserError
  // Invalid with the reason when it is refused.
  Received importText(std::int64_t company_id, const std::string& content, const std::string& source);

  // The pending bills of the company, after reading its inbox folder.
  // `gstin` must be the company's own. Answers `bills`, `refused_files`
  // ({file, reason}: files left in the folder) and `folder`.
  nlohmann::json pending(std::int64_t company_id, const std::string& gstin);

  // Rejects a pending bill: it leaves the inbox, nothing is posted.
  void reject(std::int64_t company_id, const Session& session, std::int64_t bill_id);

  // Posts a pending bill as a purchase through the invoice path (taxes
  // recomputed there), to the supplier's ledger found by GSTIN or created.
  // Answers {vch_no, unique_id, voucher_id, party_name, party_created}.
  nlohmann::json post(std::int64_t company_id, const Session& session, std::int64_t bill_id, bool hard_copy_received);

  // A bill sent by another installation with `presented_key`: absent when
  // no company of this data folder has that exchange key; UserError when
  // the key is right but the bill is refused.
  std::optional<Received> receive(const CompanyDirectory& directory, const std::string& presented_key,
                                  const nlohmann::json& document, const std::string& sender);

  // The company's inbox folder (created when missing).
  std::filesystem::path folderOf(std::int64_t company_id) const;

 private:
  Received keep(std::int64_t company_id, const nlohmann::json& document, const std::string& source);
  nlohmann::json readFolder(std::int64_t company_id);
  std::string companyGstin(std::int64_t company_id);

  std::filesystem::path data_dir_;
  store::CompanyDatabases& databases_;
  CompanyService& companies_;
  SettingsService& settings_;
  InvoiceService& invoices_;
};

}  // namespace tavrello::app
