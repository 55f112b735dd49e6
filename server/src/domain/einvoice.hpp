#pragma once

// Reading a GST e-invoice (the government's e-invoice schema, INV-01: the
// JSON a seller's system files with the invoice registration portal) that
// a supplier sent as its bill. Only what a purchase needs is read; every
// field read is checked, and a document that fails any check is refused
// whole with the reason.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrello::domain {

inline constexpr std::size_t kMaxEInvoiceLines = 1000;

struct EInvoiceParty {
  std::string gstin;  // upper case
  std::string legal_name;
  std::string trade_name;
  std::string address;
  std::string city;
  std::string pincode;
};

struct EInvoiceLine {
  std::string description;
  std::string hsn_code;
  std::string unit;
  std::int64_t qty_micro = 0;         // quantity in millionths
  std::int64_t unit_price_micro = 0;  // rupees in millionths
  std::int64_t gross_paise = 0;       // TotAmt: quantity x price
  std::int64_t discount_paise = 0;
  std::int64_t taxable_paise = 0;     // AssAmt
  std::int64_t gst_rate_centi = 0;    // hundredths of a per cent
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cess_paise = 0;
  std::int64_t total_paise = 0;       // TotItemVal
};

struct EInvoice {
  std::string irn;           // 64 hex characters, lower case; empty when the file has none
  std::string invoice_no;
  std::string invoice_date;  // YYYY-MM-DD
  EInvoiceParty seller;
  EInvoiceParty buyer;
  std::vector<EInvoiceLine> lines;
  std::int64_t taxable_paise = 0;  // AssVal
  std::int64_t cgst_paise = 0;
  std::int64_t sgst_paise = 0;
  std::int64_t igst_paise = 0;
  std::int64_t cess_paise = 0;
  std::int64_t discount_paise = 0;       // on the whole invoice
  std::int64_t other_charges_paise = 0;  // OthChrg
  std::int64_t round_off_paise = 0;      // RndOffAmt
  std::int64_t total_paise = 0;          // TotInvVal

  // The seller's name as the inbox shows it: the trade name, else the legal one.
  const std::string& sellerName() const { return seller.trade_name.empty() ? seller.legal_name : seller.trade_name; }
};

struct EInvoiceReading {
  std::optional<EInvoice> invoice;
  std::string refusal;  // why it was refused, a sentence for the user
};

EInvoiceReading readEInvoice(const nlohmann::json& document);

}  // namespace tavrello::domain
