// The B2B inbox through the real server: e-invoice files imported, dropped
// into the inbox folder or sent by another installation; refusals; posting
// as a purchase through the invoice path; one company never sees another's.

#include <fstream>

#include "api_masters_support.hpp"
#include "domain/gstin.hpp"

using namespace api_test;
using nlohmann::json;

namespace {

// Appends the check character from the domain code to a 14-character prefix. The result is
// dereferenced without a check, so each prefix used here must be one the function gives a
// character for.
std::string gstin(const std::string& first14) { return first14 + *tavrello::domain::gstinCheckCharacter(first14); }

// The company GSTINs begin with 23 and the supplier's with 27, matching the Stcd state codes that
// eInvoice writes for buyer and seller.
const std::string kOwnGstin = gstin("23AAACS1234A1Z");
const std::string kOtherCompanyGstin = gstin("23AAACT9999C1Z");
const std::string kSupplierGstin = gstin("27AABCK5678B1Z");
// 64 hexadecimal characters, the length the short-IRN refusal below names.
const std::string kIrn = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

// A supplier in Maharashtra bills ten bags of rice and freight.
json eInvoice(const std::string& buyer, const std::string& number = "KF/25/101", const std::string& irn = kIrn) {
  // The totals agree: 10 × 1000 = 10000 at 5% gives IGST 500 and 10500, and freight 1000 at 18%
  // gives 180 and 1180. So AssVal is 11000, IgstVal 680 and TotInvVal 11680, the amount the inbox
  // shows. Seller state 27 and buyer state 23 make the bill interstate, hence IGST only.
  json document = {
      {"Version", "1.1"},
      {"TranDtls", {{"TaxSch", "GST"}, {"SupTyp", "B2B"}}},
      {"DocDtls", {{"Typ", "INV"}, {"No", number}, {"Dt", "12/06/2025"}}},
      {"SellerDtls", {{"Gstin", kSupplierGstin}, {"LglNm", "Kaveri Foods Private Limited"}, {"TrdNm", "Kaveri Foods"},
                      {"Addr1", "Plot 7, MIDC"}, {"Loc", "Nagpur"}, {"Pin", 440016}, {"Stcd", "27"}}},
      {"BuyerDtls", {{"Gstin", buyer}, {"LglNm", "Sharma Traders"}, {"Pos", "23"}, {"Addr1", "MG Road"},
                     {"Loc", "Indore"}, {"Pin", 452001}, {"Stcd", "23"}}},
      {"ItemList",
       json::array({{{"SlNo", "1"}, {"PrdDesc", "Basmati Rice 25kg"}, {"IsServc", "N"}, {"HsnCd", "1006"},
                     {"Qty", 10}, {"Unit", "BAG"}, {"UnitPrice", 1000}, {"TotAmt", 10000}, {"Discount", 0},
                     {"AssAmt", 10000}, {"GstRt", 5}, {"IgstAmt", 500}, {"CgstAmt", 0}, {"SgstAmt", 0},
                     {"TotItemVal", 10500}},
                    {{"SlNo", "2"}, {"PrdDesc", "Freight"}, {"IsServc", "Y"}, {"HsnCd", "996511"}, {"Qty", 1},
                     {"Unit", "OTH"}, {"UnitPrice", 1000}, {"TotAmt", 1000}, {"AssAmt", 1000}, {"GstRt", 18},
                     {"IgstAmt", 180}, {"TotItemVal", 1180}}})},
      {"ValDtls", {{"AssVal", 11000}, {"IgstVal", 680}, {"CgstVal", 0}, {"SgstVal", 0}, {"TotInvVal", 11680}}}};
  // An empty irn leaves the Irn key out entirely, which is how these tests build a bill with no
  // IRN.
  if (!irn.empty()) document["Irn"] = irn;
  return document;
}

}  // namespace

// Two companies with different GSTINs, so every test can check that one company's inbox, refusals
// and clearing never touch the other's.
class B2bInbox : public MastersApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    createCompany("Sharma Traders", "asha", "secret-1", {{"gstin", kOwnGstin}});
    createCompany("Tiwari Stores", "ravi", "secret-2", {{"gstin", kOtherCompanyGstin}});
    // Sessions for company 1 and company 2. Passing &other_ to the helpers below sends the request
    // as the second company.
    admin_ = bearer(loginToken(1));
    other_ = bearer(loginToken(2, "ravi", "secret-2"));
  }

  // The whole e-invoice travels as one string in content, as the text of an uploaded file would.
  json importFile(const json& document, const httplib::Headers* as = nullptr) {
    return call("POST", "/api/edi/import", {{"file_name", "bill.json"}, {"content", document.dump()}}, as);
  }
  // The GSTIN in the path must be the token's company's own, as the refusal in the company-scope
  // test shows.
  json inbox(const std::string& asked_gstin = kOwnGstin, const httplib::Headers* as = nullptr) {
    return call("GET", "/api/edi/sync-inward/" + asked_gstin, nullptr, as);
  }
  // Authenticated by the company's exchange key in place of a session token. The sender header
  // later shows up in the bill's software_source.
  json sendInward(const json& document, const std::string& key) {
    auto client = server_->client();
    return envelopeOf(client.Post("/api/edi/inward", {{"Authorization", "Bearer " + key}, {"X-Tavrello-Sender", "Kaveri ERP"}},
                                  document.dump(), "application/json"));
  }

  httplib::Headers other_;
};

// A repeat import is not an error. It answers success with duplicate true and the first bill's id.
// When the IRN is missing, the supplier invoice number alone still matches the stored bill.
TEST_F(B2bInbox, AnEInvoiceForTheCompanyLandsOnceEvenImportedTwiceAndOneForAnotherGstinIsRefused) {
  const auto first = importFile(eInvoice(kOwnGstin));
  ASSERT_EQ(first["success"], true) << first.dump();
  EXPECT_EQ(first["data"]["duplicate"], false);
  const auto again = importFile(eInvoice(kOwnGstin));
  ASSERT_EQ(again["success"], true) << again.dump();
  EXPECT_EQ(again["data"]["duplicate"], true);
  EXPECT_EQ(again["data"]["id"], first["data"]["id"]);
  // The same supplier invoice number without the IRN is the same bill too.
  EXPECT_EQ(importFile(eInvoice(kOwnGstin, "KF/25/101", ""))["data"]["duplicate"], true);

  // The listing maps e-invoice fields: TrdNm becomes sender_name, Dt 12/06/2025 becomes
  // 2025-06-12, and amount is TotInvVal 11680.
  const auto listed = inbox();
  ASSERT_EQ(listed["success"], true) << listed.dump();
  ASSERT_EQ(listed["data"].size(), 1u);
  const auto& bill = listed["data"][0];
  EXPECT_EQ(bill["sender_name"], "Kaveri Foods");
  EXPECT_EQ(bill["sender_gstin"], kSupplierGstin);
  EXPECT_EQ(bill["invoice_no"], "KF/25/101");
  EXPECT_EQ(bill["date"], "2025-06-12");
  EXPECT_EQ(bill["amount"], 11680);
  EXPECT_EQ(bill["software_source"], "E-Invoice File");
  ASSERT_EQ(bill["items"].size(), 2u);
  EXPECT_EQ(bill["items"][0]["item_name"], "Basmati Rice 25kg");
  EXPECT_EQ(bill["items"][0]["qty"], 10);

  // The misaddressed bill must be refused before anything reaches disk, so the data folder's
  // fingerprint stays the same.
  const auto before = folderFingerprint(data_dir_);
  const auto refused = importFile(eInvoice(kOtherCompanyGstin, "KF/25/102", ""));
  EXPECT_EQ(refused["success"], false);
  EXPECT_NE(refused["message"].get<std::string>().find("addressed to GSTIN " + kOtherCompanyGstin), std::string::npos)
      << refused.dump();
  EXPECT_EQ(folderFingerprint(data_dir_), before);
}

// Each variant changes one field of an otherwise valid invoice. Each pair holds the content sent
// and a phrase the refusal message must contain.
TEST_F(B2bInbox, MalformedFilesAreRefusedWithTheReasonAndNothingWritten) {
  auto credit_note = eInvoice(kOwnGstin);
  credit_note["DocDtls"]["Typ"] = "CRN";
  auto bad_seller = eInvoice(kOwnGstin);
  // A hand-written last character instead of one from gstin(); the test expects the seller GSTIN
  // check to fail.
  bad_seller["SellerDtls"]["Gstin"] = "27AABCK5678B1ZZ";
  auto bad_rate = eInvoice(kOwnGstin);
  bad_rate["ItemList"][0]["GstRt"] = 7;
  auto wrong_sum = eInvoice(kOwnGstin);
  // The items' AssAmt values add up to 11000, so 12000 cannot match.
  wrong_sum["ValDtls"]["AssVal"] = 12000;
  auto no_items = eInvoice(kOwnGstin);
  no_items["ItemList"] = json::array();
  auto bad_date = eInvoice(kOwnGstin);
  bad_date["DocDtls"]["Dt"] = "2025-06-12";
  auto short_irn = eInvoice(kOwnGstin);
  short_irn["Irn"] = "abc";
  // "[1, 2]" is valid JSON but not a single invoice object. The last case is 1024 × 1024 + 10 =
  // 1048586 bytes of spaces, just over the size limit.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json at all {", "not JSON"},
      {"[1, 2]", "one e-invoice"},
      {credit_note.dump(), "Only invoices"},
      {bad_seller.dump(), "seller's GSTIN"},
      {bad_rate.dump(), "GST rate"},
      {wrong_sum.dump(), "AssVal"},
      {no_items.dump(), "no items"},
      {bad_date.dump(), "dd/mm/yyyy"},
      {short_irn.dump(), "64 hexadecimal"},
      {std::string(1024 * 1024 + 10, ' '), "larger than 1 MB"},
  };
  const auto before = folderFingerprint(data_dir_);
  for (const auto& [content, words] : cases) {
    const auto answer = call("POST", "/api/edi/import", {{"content", content}});
    EXPECT_EQ(answer["success"], false) << words;
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
  // No refusal may write to the data folder or leave anything in the inbox.
  EXPECT_EQ(folderFingerprint(data_dir_), before);
  EXPECT_TRUE(inbox()["data"].empty());
}

TEST_F(B2bInbox, PostingCreatesAPurchaseWithRecomputedTaxesToTheSupplierFoundOrCreatedByGstin) {
  // The rice line matches this item. The freight line has no item of its name and is expected to
  // land on Purchase Account.
  createItem({{"item_name", "Basmati Rice 25kg"}, {"gst_rate", 5}, {"unit", "BAG"}, {"hsn_code", "1006"}});
  const auto id = importFile(eInvoice(kOwnGstin))["data"]["id"];
  // hard_copy_received true is what becomes "Hard Copy: Received" in the narration.
  const auto posted = call("POST", "/api/edi/post/" + std::to_string(id.get<std::int64_t>()), {{"hard_copy_received", true}});
  ASSERT_EQ(posted["success"], true) << posted.dump();
  EXPECT_EQ(posted["message"], "✅ B2B Bill Successfully Saved to Purchase Register!");
  EXPECT_EQ(posted["data"]["party_created"], true);

  // No ledger existed for the supplier, so posting creates one under Sundry Creditors, with the
  // bill total 11680 as a credit opening balance.
  const auto supplier = named(list("/api/ledgers/all/1"), "ledger_name", "Kaveri Foods");
  ASSERT_FALSE(supplier.is_null());
  EXPECT_EQ(supplier["group_name"], "Sundry Creditors");
  EXPECT_EQ(supplier["opening_balance"], 11680);
  EXPECT_EQ(supplier["balance_type"], "Cr");

  const auto voucher = call("GET", "/api/vouchers/" + posted["data"]["unique_id"].get<std::string>() + "?type=Purchase");
  ASSERT_EQ(voucher["success"], true) << voucher.dump();
  const auto& data = voucher["data"];
  EXPECT_EQ(data["vch_type"], "Purchase");
  // The voucher number is the supplier's invoice number, not one generated by the company.
  EXPECT_EQ(data["vch_no"], "KF/25/101");
  EXPECT_EQ(data["party_name"], "Kaveri Foods");
  EXPECT_EQ(data["total_amount"], 11680);
  EXPECT_EQ(data["narration"], "Synced via Tavrello B2B (E-Invoice File). Hard Copy: Received");
  ASSERT_EQ(data["items"].size(), 2u);
  // Interstate: IGST, as the invoice path computes it from the supplier's state.
  EXPECT_EQ(data["items"][0]["item_name"], "Basmati Rice 25kg");
  EXPECT_EQ(data["items"][0]["qty"], 10);
  // Recomputed, not copied: 10000 × 5% = 500 and 1000 × 18% = 180, which agree with the file's own
  // figures.
  EXPECT_EQ(data["items"][0]["igst"], 500);
  EXPECT_EQ(data["items"][0]["cgst"], 0);
  EXPECT_EQ(data["items"][1]["item_name"], "Purchase Account");
  EXPECT_EQ(data["items"][1]["igst"], 180);
  // Posting takes the bill out of the inbox.
  EXPECT_TRUE(inbox()["data"].empty());

  // A second bill of the same supplier goes to the same ledger.
  const auto next = importFile(eInvoice(kOwnGstin, "KF/25/102", ""))["data"]["id"].get<std::int64_t>();
  const auto second = call("POST", "/api/edi/post/" + std::to_string(next), {{"hard_copy_received", false}});
  ASSERT_EQ(second["success"], true) << second.dump();
  EXPECT_EQ(second["data"]["party_created"], false);
  EXPECT_EQ(second["data"]["party_name"], "Kaveri Foods");
  // A posted bill cannot be posted again.
  EXPECT_EQ(call("POST", "/api/edi/post/" + std::to_string(next), {{"hard_copy_received", false}})["success"], false);
}

TEST_F(B2bInbox, RejectingABillRemovesItAndTheInboxOfOneCompanyNeverShowsAnothersBills) {
  const auto id = importFile(eInvoice(kOwnGstin))["data"]["id"].get<std::int64_t>();
  // Imported with the second company's token, so the bill is filed under that company.
  ASSERT_EQ(importFile(eInvoice(kOtherCompanyGstin, "KF/25/200", ""), &other_)["success"], true);

  EXPECT_EQ(inbox(kOwnGstin)["data"].size(), 1u);
  EXPECT_EQ(inbox(kOtherCompanyGstin, &other_)["data"][0]["invoice_no"], "KF/25/200");
  // Asking for another company's GSTIN is refused: the inbox is the token's company's.
  const auto foreign = inbox(kOtherCompanyGstin);
  EXPECT_EQ(foreign["success"], false);
  EXPECT_EQ(foreign["message"], "This inbox holds the bills of GSTIN " + kOwnGstin + ", the company you are logged in to.");
  // Bill numbers are the company's own: the other company clearing its bill
  // of the same number leaves this one in place.
  ASSERT_EQ(call("POST", "/api/edi/mark-cleared/" + std::to_string(id), nullptr, &other_)["success"], true);
  EXPECT_TRUE(inbox(kOtherCompanyGstin, &other_)["data"].empty());
  EXPECT_EQ(inbox()["data"].size(), 1u);

  // Clearing is the reject action here: the bill leaves the inbox without being posted.
  const auto rejected = call("POST", "/api/edi/mark-cleared/" + std::to_string(id));
  ASSERT_EQ(rejected["success"], true) << rejected.dump();
  EXPECT_TRUE(inbox()["data"].empty());
  // Without a token there is no inbox.
  auto client = server_->client();
  EXPECT_EQ(client.Get("/api/edi/sync-inward/" + kOwnGstin)->status, 401);
}

TEST_F(B2bInbox, FilesInTheInboxFolderAreTakenOnceAndRefusedOnesStayWithTheirReason) {
  // The folder for company 1 holds a valid .json, a misaddressed bill with an upper-case .JSON
  // extension, and a .txt file.
  const auto folder = data_dir_ / "inbox" / "Company_1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "kaveri.json") << eInvoice(kOwnGstin).dump();
  std::ofstream(folder / "misaddressed.JSON") << eInvoice(kOtherCompanyGstin, "KF/25/300", "").dump();
  std::ofstream(folder / "notes.txt") << "not a bill";

  // Listing the inbox reads the folder. The good file is imported and moved into imported/. The
  // misaddressed one is reported in refused_files and left in place. The .txt file is neither
  // taken nor reported.
  const auto first = inbox();
  ASSERT_EQ(first["success"], true) << first.dump();
  ASSERT_EQ(first["data"].size(), 1u);
  EXPECT_EQ(first["data"][0]["software_source"], "Inbox Folder");
  ASSERT_EQ(first["refused_files"].size(), 1u);
  EXPECT_EQ(first["refused_files"][0]["file"], "misaddressed.JSON");
  EXPECT_TRUE(std::filesystem::exists(folder / "imported" / "kaveri.json"));
  EXPECT_TRUE(std::filesystem::exists(folder / "misaddressed.JSON"));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  // Looking again changes nothing.
  EXPECT_EQ(inbox()["data"].size(), 1u);
}

// An exchange key stored in company 1's settings lets a sender post bills to /api/edi/inward
// without a session.
TEST_F(B2bInbox, AnotherInstallationSendsBillsWithTheExchangeKeyOnly) {
  const auto key = "exchange-key-4f9a1c";
  // Settings are read, changed and written back whole, with company_id set for the write.
  auto settings = call("GET", "/api/settings/1")["data"];
  settings["company_id"] = 1;
  settings["edi_exchange_key"] = key;
  ASSERT_EQ(call("POST", "/api/settings", settings)["success"], true);
  // Sealed like every secret.
  EXPECT_NE(call("GET", "/api/settings/1")["data"]["edi_exchange_key"], key);

  const auto before = folderFingerprint(data_dir_);
  // Empty, one character changed, and one character extra: only the exact key is accepted, and
  // each refusal gets the same message.
  for (const std::string wrong : {"", "exchange-key-4f9a1d", "exchange-key-4f9a1c0"}) {
    const auto refused = sendInward(eInvoice(kOwnGstin), wrong);
    EXPECT_EQ(refused["success"], false) << wrong;
    EXPECT_EQ(refused["message"], "The exchange key is not accepted.");
  }
  // The right key, but a bill for a GSTIN that is not this company's.
  EXPECT_EQ(sendInward(eInvoice(kOtherCompanyGstin), key)["success"], false);
  // Neither the wrong keys nor the misaddressed bill sent with the right key may write anything.
  EXPECT_EQ(folderFingerprint(data_dir_), before);

  const auto sent = sendInward(eInvoice(kOwnGstin), key);
  ASSERT_EQ(sent["success"], true) << sent.dump();
  const auto listed = inbox();
  ASSERT_EQ(listed["data"].size(), 1u);
  // The sender header is appended to the source label.
  EXPECT_EQ(listed["data"][0]["software_source"], "Tavrello: Kaveri ERP");
  EXPECT_TRUE(inbox(kOtherCompanyGstin, &other_)["data"].empty());
  // The key must not appear in the server's error output.
  EXPECT_EQ(server_->stderrText().find(key), std::string::npos);
}
