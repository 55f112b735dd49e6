// The bill scanner and the bank statement scanner through the real server:
// bills the test makes itself (a PDF with a text layer, a photo rendered
// from text) are read and saved as purchases; CSV statements of three
// banks' layouts are read, checked and posted; hostile uploads are refused
// with nothing left behind.

#include <cmath>

#include "api_masters_support.hpp"
#include "domain/gstin.hpp"
#include "scan_fixtures.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Appends the GSTIN check character computed from the first 14 characters, so each constant below
// is a well-formed GSTIN.
std::string gstin(const std::string& first14) { return first14 + *tavrello::domain::gstinCheckCharacter(first14); }

// Converts rupees from a reply to paise, rounded to the nearest, so 2,360.00 compares as exactly
// 236,000.
std::int64_t paiseOf(const json& rupees) { return std::llround(rupees.get<double>() * 100); }

// The company's own GSTIN. Its state code 23 matches kLocalSupplier's, which the saving test
// expects to give CGST + SGST, while kOtherState's 27 gets IGST.
const std::string kOurGstin = gstin("23AAACT2727Q1Z");
const std::string kLocalSupplier = gstin("23AABCS1429B1Z");   // Madhya Pradesh, as we are
const std::string kOtherState = gstin("27AAPFU0939F1Z");      // Maharashtra

// The text of one supplier bill that adds up: 1,250 + 750 = 2,000 taxable, 9% CGST and 9% SGST of
// 180 each, 2,360 in all. Callers vary the supplier, the invoice number and the printed grand
// total.
std::vector<std::string> billLines(const std::string& supplier_gstin, const std::string& number,
                                   const std::string& total) {
  return {"TAX INVOICE",
          "Shree Ganesh Hardware",
          "12 MG Road, Bhopal",
          "GSTIN: " + supplier_gstin,
          "Bill To: Tavrello Traders  GSTIN: " + kOurGstin,
          "Invoice No: " + number + "   Invoice Date: 05/11/2026",
          "Sr  Description       HSN    Qty     Rate     Amount",
          "1   Steel Bolts M8    7318   100    12.50   1,250.00",
          "2   Hex Nuts M8       7318   200     3.75     750.00",
          "Taxable Value                              2,000.00",
          "CGST @ 9%                                    180.00",
          "SGST @ 9%                                    180.00",
          "Grand Total                                " + total};
}

}  // namespace

// Fixture talking to a server that holds one company with kOurGstin and a logged-in admin whose
// header goes with every upload.
class Scanning : public MastersApiTest {
 protected:
  void SetUp() override {
    // Starts from the plain server setup and creates the company here, with the GSTIN the bills
    // name as the buyer.
    ApiTest::SetUp();
    createCompany("Tavrello Traders", "asha", "secret-1", {{"gstin", kOurGstin}});
    admin_ = bearer(loginToken(1));
  }

  // Posts raw bytes as a multipart file field, alongside an empty apiKey field, and allows up to
  // 120 seconds for the reply.
  json upload(const std::string& path, const std::string& field, const std::string& bytes,
              const std::string& name = "upload.bin") {
    auto client = server_->client();
    client.set_read_timeout(120, 0);
    return envelopeOf(client.Post(path, admin_, httplib::MultipartFormDataItems{{field, bytes, name, "application/octet-stream"},
                                                                               {"apiKey", "", "", ""}}));
  }

  json scanBill(const std::string& bytes) { return upload("/api/smart/scan-bill", "billImage", bytes); }
  // Statements are uploaded under the name s.csv, unless upload is called directly with another
  // name as the PDF statement test does.
  json scanBank(const std::string& bytes) { return upload("/api/smart/scan-bank", "statementFile", bytes, "s.csv"); }

  // Only the upload's work folder may come and go; it must be gone after.
  std::map<std::string, std::string> dataFolder() { return folderFingerprint(data_dir_); }
};

TEST_F(Scanning, APdfBillIsReadFromItsTextLayer) {
  // The PDF has a text layer, so the reply must report source pdf_text.
  const auto answer = scanBill(scan_fixtures::textPdf(billLines(kLocalSupplier, "SGH/2026/117", "2,360.00")));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& bill = answer["parsedData"];
  EXPECT_EQ(bill["source"], "pdf_text");
  EXPECT_EQ(bill["gstin"], kLocalSupplier);
  EXPECT_EQ(bill["fields"]["gstin"], "found");
  EXPECT_EQ(bill["invoice_no"], "SGH/2026/117");
  // 05/11/2026 is read day first, giving 5 November 2026.
  EXPECT_EQ(bill["date"], "2026-11-05");
  EXPECT_EQ(paiseOf(bill["taxable_amount"]), 200000);
  EXPECT_EQ(paiseOf(bill["cgst_amount"]), 18000);
  EXPECT_EQ(paiseOf(bill["sgst_amount"]), 18000);
  EXPECT_EQ(paiseOf(bill["total_amount"]), 236000);
  // 180 on 2,000 is 9% for each half, 18% in all.
  EXPECT_EQ(bill["gst_rate"], 18.0);
  ASSERT_EQ(bill["items"].size(), 2u);
  EXPECT_EQ(bill["items"][0]["item_name"], "Steel Bolts M8");
  EXPECT_EQ(bill["checks_passed"], true) << bill["checks"].dump();
}

TEST_F(Scanning, APhotoOfABillIsReadByCharacterRecognition) {
  // Renders the same bill text to a PNG in the test's own folder. The image has no text layer, so
  // it must be read by recognition.
  const auto photo = folder_.path() / "bill.png";
  ASSERT_TRUE(scan_fixtures::renderTextPng(billLines(kLocalSupplier, "SGH-2026-118", "2,360.00"), photo));
  const auto answer = scanBill(readBytes(photo));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& bill = answer["parsedData"];
  EXPECT_EQ(bill["source"], "ocr");
  // Each failure also prints the recognised text, to show what was misread.
  EXPECT_EQ(bill["gstin"], kLocalSupplier) << bill["text"];
  EXPECT_EQ(bill["invoice_no"], "SGH-2026-118") << bill["text"];
  EXPECT_EQ(bill["date"], "2026-11-05") << bill["text"];
  EXPECT_EQ(paiseOf(bill["taxable_amount"]), 200000) << bill["text"];
  EXPECT_EQ(paiseOf(bill["total_amount"]), 236000) << bill["text"];
  EXPECT_EQ(bill["checks_passed"], true) << bill["checks"].dump() << bill["text"];
}

TEST_F(Scanning, AScannedPdfWithoutTextIsRenderedAndRecognised) {
  const auto photo = folder_.path() / "scan.png";
  ASSERT_TRUE(scan_fixtures::renderTextPng(billLines(kOtherState, "MH-77", "2,360.00"), photo));
  const auto gray = scan_fixtures::grayPixels(photo);
  // The PNG must have exactly 1,654 × 2,339 gray pixels, because picturePdf is given those
  // dimensions when it wraps them as an image-only page.
  ASSERT_EQ(gray.size(), 1654u * 2339u);
  const auto answer = scanBill(scan_fixtures::picturePdf(gray, 1654, 2339));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& bill = answer["parsedData"];
  EXPECT_EQ(bill["source"], "ocr");
  EXPECT_EQ(bill["gstin"], kOtherState) << bill["text"];
  EXPECT_EQ(bill["invoice_no"], "MH-77") << bill["text"];
  EXPECT_EQ(paiseOf(bill["total_amount"]), 236000) << bill["text"];
}

TEST_F(Scanning, ABillWhoseTotalIsNotItsTaxesIsFlagged) {
  // A grand total of 2,630 instead of 2,000 + 180 + 180 = 2,360 must fail the check named total,
  // while the scan itself still succeeds.
  const auto answer = scanBill(scan_fixtures::textPdf(billLines(kLocalSupplier, "SGH/2026/119", "2,630.00")));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& bill = answer["parsedData"];
  EXPECT_EQ(bill["checks_passed"], false);
  bool total_flagged = false;
  // Any check named total whose ok is false counts as the flag.
  for (const auto& check : bill["checks"]) total_flagged |= check["name"] == "total" && check["ok"] == false;
  EXPECT_TRUE(total_flagged) << bill["checks"].dump();
}

TEST_F(Scanning, AReviewedBillIsSavedAsAPurchaseWithItsTaxesRecomputed) {
  struct Case {
    std::string gstin;
    std::string number;
    std::int64_t cgst, sgst, igst;
  };
  // The same 2,000 taxable bill at 18%: from a supplier in our state it is 180 CGST + 180 SGST,
  // from another state 360 IGST. Amounts are held in paise here and sent as rupees.
  const Case cases[] = {{kLocalSupplier, "SGH/2026/120", 18000, 18000, 0}, {kOtherState, "MH/77", 0, 0, 36000}};
  for (const auto& c : cases) {
    json reviewed = {{"company_id", 1},           {"supplier_name", "Supplier " + c.number},
                     {"gstin", c.gstin},          {"invoice_no", c.number},
                     {"date", "2026-11-05"},      {"taxable_amount", 2000},
                     {"cgst_amount", c.cgst / 100.0}, {"sgst_amount", c.sgst / 100.0},
                     {"igst_amount", c.igst / 100.0}, {"total_amount", 2360}};
    const auto saved = call("POST", "/api/smart/save-scanned-bill", reviewed);
    ASSERT_EQ(saved["success"], true) << saved.dump();
    // Each case's supplier name is new, so a ledger is created for it under Sundry Creditors with
    // the bill's GSTIN.
    EXPECT_EQ(saved["data"]["supplier_created"], true);
    EXPECT_EQ(paiseOf(saved["data"]["cgst_amount"]), c.cgst) << c.number;
    EXPECT_EQ(paiseOf(saved["data"]["igst_amount"]), c.igst) << c.number;

    // Reads the saved purchase back and checks that it is a single-line purchase whose taxes match
    // the case.
    const auto voucher = call("GET", "/api/vouchers/" + saved["data"]["unique_id"].get<std::string>() + "?company_id=1");
    ASSERT_EQ(voucher["success"], true) << voucher.dump();
    EXPECT_EQ(voucher["data"]["vch_type"], "Purchase");
    EXPECT_EQ(paiseOf(voucher["data"]["total_amount"]), 236000);
    EXPECT_EQ(voucher["data"]["supplier_invoice_no"], c.number);
    ASSERT_EQ(voucher["data"]["items"].size(), 1u);
    EXPECT_EQ(paiseOf(voucher["data"]["items"][0]["cgst"]), c.cgst);
    EXPECT_EQ(paiseOf(voucher["data"]["items"][0]["igst"]), c.igst);
    const auto supplier = named(list("/api/ledgers/all/1"), "ledger_name", "Supplier " + c.number);
    EXPECT_EQ(supplier["gstin"], c.gstin);
    EXPECT_EQ(supplier["group_name"], "Sundry Creditors");
  }
  // The same supplier's next bill finds its ledger by GSTIN.
  const auto again = call("POST", "/api/smart/save-scanned-bill",
                          {{"company_id", 1}, {"supplier_name", "Another spelling"}, {"gstin", kLocalSupplier},
                           {"invoice_no", "SGH/2026/121"}, {"date", "2026-11-06"}, {"taxable_amount", 100},
                           {"cgst_amount", 9}, {"sgst_amount", 9}, {"total_amount", 118}});
  // The name differs but the GSTIN is the first case's, so the existing ledger is reused and named
  // as it was first saved; 100 + 9 + 9 = 118.
  ASSERT_EQ(again["success"], true) << again.dump();
  EXPECT_EQ(again["data"]["supplier_created"], false);
  EXPECT_EQ(again["data"]["supplier_name"], "Supplier SGH/2026/120");
}

TEST_F(Scanning, AReviewedBillThatDoesNotAddUpIsRefusedAndNothingIsWritten) {
  const auto before = dataFolder();
  // In the first case the total 2,630 is not 2,000 + 180 + 180. The second replaces the GSTIN's
  // check character with 0. The third gives the date day first instead of as yyyy-mm-dd.
  const json cases[] = {
      {{"gstin", kLocalSupplier}, {"invoice_no", "X1"}, {"date", "2026-11-05"}, {"taxable_amount", 2000},
       {"cgst_amount", 180}, {"sgst_amount", 180}, {"total_amount", 2630}},
      {{"gstin", kLocalSupplier.substr(0, 14) + "0"}, {"invoice_no", "X2"}, {"date", "2026-11-05"},
       {"taxable_amount", 2000}, {"total_amount", 2000}},
      {{"gstin", kLocalSupplier}, {"invoice_no", "X3"}, {"date", "05/11/2026"}, {"taxable_amount", 2000},
       {"total_amount", 2000}},
  };
  // body is a copy, so adding company_id leaves the cases unchanged.
  for (auto body : cases) {
    body["company_id"] = 1;
    const auto answer = call("POST", "/api/smart/save-scanned-bill", body);
    EXPECT_EQ(answer["success"], false) << body.dump();
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
  }
  EXPECT_EQ(dataFolder(), before);
}

TEST_F(Scanning, HostileUploadsAreRefusedWithNothingLeftBehind) {
  // Nothing about an upload outlives the call.
  scanBill("%PDF-1.4 warm-up");
  const auto before = dataFolder();
  // Starts with a ZIP local file header's signature and ends with a PDF marker. The explicit
  // length of 8 keeps the embedded zero bytes.
  std::string zip_as_pdf = std::string("PK\x03\x04\x14\x00\x00\x00", 8) + std::string(200, 'x') + "%PDF-1.4";
  // A picture declaring 60,000 × 60,000 pixels, a PDF of 10,000 pages, a renamed ZIP, a PDF with
  // only a catalog object, and no bytes at all.
  const std::pair<std::string, std::string> cases[] = {
      {"bomb picture", scan_fixtures::bombPng(60000, 60000)},
      {"ten thousand pages", scan_fixtures::manyPagePdf(10000)},
      {"zip renamed .pdf", zip_as_pdf},
      {"damaged pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n"},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : cases) {
    const auto bill = scanBill(bytes);
    EXPECT_EQ(bill["success"], false) << what << ": " << bill.dump();
    EXPECT_FALSE(bill["message"].get<std::string>().empty()) << what;
    // The same bytes must also be refused by the statement scanner, and the folder must still
    // match the snapshot after both.
    const auto bank = scanBank(bytes);
    EXPECT_EQ(bank["success"], false) << what << ": " << bank.dump();
    EXPECT_EQ(dataFolder(), before) << what;
  }
  // The page-count refusal must state the count, "10000 pages", in its message.
  EXPECT_NE(scanBill(scan_fixtures::manyPagePdf(10000))["message"].get<std::string>().find("10000 pages"),
            std::string::npos);
}

// Adds a bank ledger opening at 10,000 Dr, plus a creditor and a debtor whose names appear in the
// statements below.
class StatementScanning : public Scanning {
 protected:
  void SetUp() override {
    Scanning::SetUp();
    bank_ = createLedger({{"ledger_name", "HDFC Current"}, {"group_name", "Bank Accounts"},
                          {"opening_balance", 10000}, {"balance_type", "Dr"}});
    party_ = createLedger({{"ledger_name", "Sharma Traders"}, {"group_name", "Sundry Creditors"}});
    customer_ = createLedger({{"ledger_name", "Ramesh Kumar"}, {"group_name", "Sundry Debtors"}});
  }

  // An HDFC-style CSV whose closing balances chain from the 10,000 opening: +5,000 = 15,000,
  // -2,500 = 12,500, +2,000 = 14,500. A different third balance breaks the chain at that line
  // only.
  static std::string hdfc(const std::string& third_balance = "14500.00") {
    return "Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit Amt.,Closing Balance\n"
           "01/04/26,UPI-RAMESH KUMAR-ramesh@okaxis,000123,01/04/26,,5000.00,15000.00\n"
           "03/04/26,NEFT-SHARMA TRADERS,N0987,03/04/26,2500.00,,12500.00\n"
           "05/04/26,IMPS-UNKNOWN VENDOR 55,I555,05/04/26,,2000.00," + third_balance + "\n";
  }

  // Posts reviewed entries against the bank ledger created in SetUp.
  json post(const json& entries) {
    return call("POST", "/api/smart/post-bank-entries", {{"company_id", 1}, {"ledger_id", bank_}, {"entries", entries}});
  }

  // The scanned entries as the screen sends them back, with the suggested ledgers.
  static json reviewed(const json& scanned) {
    // Copies each scanned line's figures and posts it against its suggested ledger id, which is
    // null for a line suggested to suspense.
    json entries = json::array();
    for (const auto& line : scanned) {
      entries.push_back({{"date", line["date"]}, {"narration", line["narration"]}, {"reference", line["reference"]},
                         {"withdrawal", line["withdrawal"]}, {"deposit", line["deposit"]},
                         {"ledger_id", line["suggested_ledger_id"]}});
    }
    return entries;
  }

  std::int64_t bank_ = 0, party_ = 0, customer_ = 0;
};

TEST_F(StatementScanning, ThreeBanksLayoutsAreReadWithLedgersSuggested) {
  // The same three transactions in three layouts. The first has two-digit years and empty amount
  // cells. The second has four-digit years, quoted thousands and 0 for no amount. The third has
  // day, month-name and year dates.
  const std::string layouts[] = {
      hdfc(),
      "S No.,Value Date,Transaction Date,Cheque Number,Transaction Remarks,Withdrawal Amount (INR ),Deposit Amount "
      "(INR ),Balance (INR )\n"
      "1,01/04/2026,01/04/2026,000123,UPI/RAMESH KUMAR/ramesh@okaxis,0,\"5,000.00\",\"15,000.00\"\n"
      "2,03/04/2026,03/04/2026,N0987,NEFT/SHARMA TRADERS,\"2,500.00\",0,\"12,500.00\"\n"
      "3,05/04/2026,05/04/2026,I555,IMPS/UNKNOWN VENDOR 55,0,\"2,000.00\",\"14,500.00\"\n",
      "Txn Date,Value Date,Description,Ref No./Cheque No.,Debit,Credit,Balance\n"
      "1 Apr 2026,1 Apr 2026,BY TRANSFER-UPI/RAMESH KUMAR,000123,,\"5,000.00\",\"15,000.00\"\n"
      "3 Apr 2026,3 Apr 2026,TO TRANSFER-NEFT/SHARMA TRADERS,N0987,\"2,500.00\",,\"12,500.00\"\n"
      "5 Apr 2026,5 Apr 2026,BY TRANSFER-IMPS/UNKNOWN VENDOR 55,I555,,\"2,000.00\",\"14,500.00\"\n",
  };
  for (const auto& csv : layouts) {
    const auto answer = scanBank(csv);
    ASSERT_EQ(answer["success"], true) << answer.dump();
    const auto& entries = answer["data"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(answer["statement"]["balance_chain"], "chained") << answer.dump();
    EXPECT_EQ(entries[0]["date"], "2026-04-01");
    EXPECT_EQ(paiseOf(entries[0]["deposit"]), 500000);
    EXPECT_EQ(paiseOf(entries[1]["withdrawal"]), 250000);
    // The party names come from inside each narration; the unknown vendor goes to Suspense A/c
    // with no ledger id.
    EXPECT_EQ(entries[0]["suggested_party"], "Ramesh Kumar");
    EXPECT_EQ(entries[1]["suggested_party"], "Sharma Traders");
    EXPECT_EQ(entries[2]["suggested_party"], "Suspense A/c");
    EXPECT_EQ(entries[2]["suggested_ledger_id"], nullptr);
  }
}

TEST_F(StatementScanning, APdfStatementIsReadFromItsTextLines) {
  // A PDF statement with a single Amount column. The test expects 5,000 as a deposit and 2,500 as
  // a withdrawal, matching the balance rising from 10,000 to 15,000 and falling to 12,500. The
  // header, opening and page lines yield no entries.
  const auto answer = upload("/api/smart/scan-bank", "statementFile",
                             scan_fixtures::textPdf({"HDFC BANK  Statement of account  01/04/2026 to 30/04/2026",
                                                     "Date       Narration                    Amount      Balance",
                                                     "Opening Balance                                    10,000.00",
                                                     "01/04/2026 UPI-RAMESH KUMAR           5,000.00    15,000.00",
                                                     "03/04/2026 NEFT-SHARMA TRADERS        2,500.00    12,500.00",
                                                     "Page 1 of 1"}),
                             "statement.pdf");
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["statement"]["source"], "pdf_text");
  EXPECT_EQ(answer["statement"]["balance_chain"], "chained");
  ASSERT_EQ(answer["data"].size(), 2u) << answer.dump();
  EXPECT_EQ(paiseOf(answer["data"][0]["deposit"]), 500000);
  EXPECT_EQ(paiseOf(answer["data"][1]["withdrawal"]), 250000);
  EXPECT_EQ(answer["data"][1]["suggested_party"], "Sharma Traders");
}

TEST_F(StatementScanning, ABalanceThatDoesNotChainIsFlagged) {
  // 14,500 is due after the third line, so a printed 14,000 breaks the chain there, while the
  // first two lines still chain.
  const auto answer = scanBank(hdfc("14000.00"));
  ASSERT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer["statement"]["balance_chain"], "broken");
  EXPECT_EQ(answer["statement"]["broken_lines"], 1);
  EXPECT_EQ(answer["data"][2]["balance_ok"], false);
  EXPECT_EQ(answer["data"][1]["balance_ok"], true);
}

TEST_F(StatementScanning, LinesBecomeVouchersOnceAndAreClearedInTheBank) {
  const auto scanned = scanBank(hdfc());
  ASSERT_EQ(scanned["success"], true) << scanned.dump();
  // The first posting books all three lines, the unknown vendor's to suspense. A deposit becomes a
  // Receipt and a withdrawal a Payment.
  const auto first = post(reviewed(scanned["data"]));
  ASSERT_EQ(first["success"], true) << first.dump();
  EXPECT_EQ(first["data"]["posted"], 3);
  EXPECT_EQ(first["data"]["to_suspense"], 1);
  const auto kinds = first["data"]["entries"];
  EXPECT_EQ(kinds[0]["vch_type"], "Receipt");
  EXPECT_EQ(kinds[1]["vch_type"], "Payment");

  // The bank: 10,000 + 5,000 - 2,500 + 2,000; every line cleared on its statement date.
  const auto book = call("POST", "/api/reports/cash-bank-book",
                         {{"company_id", 1}, {"ledger_id", bank_}, {"from_date", "2026-04-01"},
                          {"to_date", "2026-04-30"}, {"is_brs", true}, {"show_reconciled", false}});
  // The reconciliation view without reconciled entries must be empty, so every posted line is
  // already cleared. The statement balance must be 14,500, that is 1,450,000 paise.
  ASSERT_EQ(book["success"], true) << book.dump();
  EXPECT_TRUE(book["data"]["entries"].empty()) << book.dump();
  EXPECT_EQ(paiseOf(book["data"]["statement"]["bank_balance"]), 1450000);
  const auto ledgers = list("/api/ledgers/all/1");
  // The ledger list reports 14,500 as the bank's opening_balance after posting, and suspense holds
  // the unknown 2,000 deposit.
  EXPECT_EQ(paiseOf(named(ledgers, "ledger_name", "HDFC Current")["opening_balance"]), 1450000);
  EXPECT_EQ(paiseOf(named(ledgers, "ledger_name", "Suspense A/c")["opening_balance"]), 200000);

  // The same statement again (with one line the books did not have): nothing doubled.
  auto again = reviewed(scanned["data"]);
  // A cash deposit against the Cash ledger, absent from the first statement.
  again.push_back({{"date", "2026-04-06"}, {"narration", "CASH DEPOSIT"}, {"reference", ""}, {"withdrawal", 0},
                   {"deposit", 1000}, {"ledger_id", ledgerId("Cash")}});
  const auto second = post(again);
  ASSERT_EQ(second["success"], true) << second.dump();
  // The three lines already posted are recognised and skipped. Only the cash deposit is posted, as
  // a Contra, taking the bank to 15,500.
  EXPECT_EQ(second["data"]["already_in_books"], 3);
  EXPECT_EQ(second["data"]["posted"], 1);
  EXPECT_EQ(second["data"]["entries"][3]["vch_type"], "Contra");
  EXPECT_EQ(paiseOf(named(list("/api/ledgers/all/1"), "ledger_name", "HDFC Current")["opening_balance"]), 1550000);
}

TEST_F(StatementScanning, APostingThatFailsWritesNothing) {
  const auto before = dataFolder();
  const auto answer = post(json::array({
      {{"date", "2026-04-01"}, {"narration", "fine"}, {"withdrawal", 0}, {"deposit", 100}},
      {{"date", "2026-04-02"}, {"narration", "both"}, {"withdrawal", 5}, {"deposit", 5}},
  }));
  EXPECT_EQ(answer["success"], false);
  EXPECT_EQ(answer["message"], "Line 2: give either a withdrawal or a deposit.");
  // Posting against a creditor's ledger instead of a bank ledger must also be refused.
  const auto not_a_bank = call("POST", "/api/smart/post-bank-entries",
                               {{"company_id", 1}, {"ledger_id", party_},
                                {"entries", json::array({{{"date", "2026-04-01"}, {"deposit", 100}}})}});
  EXPECT_EQ(not_a_bank["success"], false);
  // Neither refusal may leave any change in the data folder.
  EXPECT_EQ(dataFolder(), before);
}

TEST_F(StatementScanning, BankLedgersCarryTheirBalance) {
  // Of the three ledgers SetUp creates, only the one in Bank Accounts is listed, with its 10,000
  // Dr opening.
  const auto banks = call("GET", "/api/banking/ledgers?company_id=1");
  ASSERT_EQ(banks["success"], true) << banks.dump();
  ASSERT_EQ(banks["data"].size(), 1u);
  EXPECT_EQ(banks["data"][0]["ledger_name"], "HDFC Current");
  EXPECT_EQ(paiseOf(banks["data"][0]["opening_balance"]), 1000000);
  EXPECT_EQ(banks["data"][0]["balance_type"], "Dr");
}
