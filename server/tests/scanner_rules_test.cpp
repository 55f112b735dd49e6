// Reading bills and bank statements by rules: what an upload is, dates and
// amounts as printed, a bill's fields and cross-checks, statement layouts
// and the running balance, ledger suggestions.

#include <gtest/gtest.h>

#include <algorithm>

#include "domain/bank_statement.hpp"
#include "domain/bill_reading.hpp"
#include "domain/gstin.hpp"
#include "domain/ledger_suggestion.hpp"
#include "domain/upload_kind.hpp"
#include "domain/written_figures.hpp"

using namespace tavrello::domain;

namespace {

// Builds a full GSTIN by appending the check character computed from its first 14 characters, so
// every GSTIN in these tests passes the checksum that findVerifiedGstins and readBillText apply;
// the result is dereferenced unchecked, so only prefixes that yield a character are passed in.
std::string gstin(const std::string& first14) { return first14 + *gstinCheckCharacter(first14); }

// Builds a byte string from unsigned values, so bytes such as 0x89 or 0xff and embedded zeros stay
// in the string as given.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

}  // namespace

// Each case is judged by its first bytes, so a PDF signature behind a zip signature still counts
// as Unknown.
TEST(UploadKinds, AreToldByContentNotName) {
  EXPECT_EQ(sniffUploadKind("%PDF-1.4\n..."), UploadKind::Pdf);
  EXPECT_EQ(sniffUploadKind(bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0})), UploadKind::Png);
  EXPECT_EQ(sniffUploadKind(bytes({0xff, 0xd8, 0xff, 0xe0, 0, 0x10})), UploadKind::Jpeg);
  EXPECT_EQ(sniffUploadKind("Date,Narration,Withdrawal,Deposit\n01/04/2026,x,1,\n"), UploadKind::Text);
  // A zip archive (an office file too) is nothing we read, whatever it is called.
  EXPECT_EQ(sniffUploadKind(std::string("PK\x03\x04", 4) + "%PDF-1.4"), UploadKind::Unknown);
  // The explicit length keeps the NUL byte in the string, and a NUL in otherwise printable bytes
  // is enough to rule out Text.
  EXPECT_EQ(sniffUploadKind(std::string("ab\0cd", 5)), UploadKind::Unknown);
  // Empty input has no signature to match, so it is Unknown rather than Text.
  EXPECT_EQ(sniffUploadKind(""), UploadKind::Unknown);
}

// The sizes are read without unpacking any picture data, so a header can be checked before a huge
// image is decoded.
TEST(UploadKinds, PictureSizesComeFromTheHeaderAlone) {
  // PNG: signature, IHDR length and type, width 100000, height 3.
  const auto png = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                          0, 0x01, 0x86, 0xa0, 0, 0, 0, 3, 8, 2, 0, 0, 0});
  ASSERT_TRUE(pngSize(png));
  EXPECT_EQ(pngSize(png)->width, 100000u);
  // pixels() is width times height: 100000 x 3 = 300000.
  EXPECT_EQ(pngSize(png)->pixels(), 300000u);
  // Twenty bytes hold the 8-byte signature, the 4-byte length, the 4-byte type and the 4-byte
  // width but not the height, so no size is returned.
  EXPECT_FALSE(pngSize(png.substr(0, 20)));
  // JPEG: SOI, an APP0 segment to skip, then SOF0 with height 480 and width 640.
  const auto jpeg = bytes({0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 11, 8, 0x01, 0xe0, 0x02, 0x80,
                           1, 1, 0x11, 0});
  // The APP0 segment is stepped over by its own length field before the SOF0 marker is found.
  ASSERT_TRUE(jpegSize(jpeg));
  EXPECT_EQ(jpegSize(jpeg)->width, 640u);
  EXPECT_EQ(jpegSize(jpeg)->height, 480u);
  // A Huffman table (C4) is not a frame header.
  EXPECT_FALSE(jpegSize(bytes({0xff, 0xd8, 0xff, 0xc4, 0, 4, 0, 0, 0xff, 0xda, 0, 2})));
}

// Dates are day first, so 05/11 is the fifth of November. Two-digit years take 2000 (26 is 2026).
// 29/02/2028 passes because 2028 is a leap year. 31/04 fails because April has 30 days. Mixed
// separators, month 13, bare digit runs and empty text give no date.
TEST(WrittenFigures, DatesAsPrinted) {
  const std::pair<const char*, const char*> cases[] = {
      {"05/11/2026", "2026-11-05"}, {"5-11-26", "2026-11-05"},     {"05.11.2026", "2026-11-05"},
      {"05-Nov-2026", "2026-11-05"}, {"5 Nov 2026", "2026-11-05"},  {"05 November, 2026", "2026-11-05"},
      {"Nov 5, 2026", "2026-11-05"}, {"2026-11-05", "2026-11-05"},  {"29/02/2028", "2028-02-29"},
      {"31/04/2026", ""},            {"05/11-2026", ""},            {"13/13/2026", ""},
      {"1234567", ""},               {"", ""},
  };
  for (const auto& [text, iso] : cases) {
    const auto date = parseWrittenDate(text);
    // A date that fails to parse is compared as an empty string, so each rejected case expects "".
    EXPECT_EQ(date ? formatIsoDate(*date) : "", iso) << text;
  }
  // findDateInText picks the date out of surrounding words and punctuation; the result carries the
  // date in its date member.
  const auto found = findDateInText("Invoice No: A/17  Dated: 7-Dec-2026 (original)");
  ASSERT_TRUE(found);
  EXPECT_EQ(formatIsoDate(found->date), "2026-12-07");
  // Hyphenated phone numbers and PIN codes must not be taken for dates.
  EXPECT_FALSE(findDateInText("Phone 0755-2345678, PIN 462001"));
}

// Amounts are held in paise with the sign kept apart in a negative flag. 1,23,456.78 in Indian
// grouping is 12345678 paise; a figure with no decimals such as 1180 is 118000 paise; parentheses,
// a leading minus and a trailing Dr mark a negative, while Cr does not; INR 99.999 rounds to
// 100.00, that is 10000 paise.
TEST(WrittenFigures, AmountsAsPrinted) {
  struct Case {
    const char* text;
    std::int64_t paise;
    bool negative;
  };
  const Case cases[] = {{"1,23,456.78", 12345678, false}, {"Rs. 1180", 118000, false}, {"\u20b9 1,180.00", 118000, false},
                        {"(250.00)", 25000, true},        {"-3.5", 350, true},          {"1,000.00 Dr", 100000, true},
                        {"1,000.00 Cr", 100000, false},   {"INR 99.999", 10000, false}};
  for (const auto& c : cases) {
    const auto amount = parseWrittenAmount(c.text);
    ASSERT_TRUE(amount) << c.text;
    EXPECT_EQ(amount->amount.value, c.paise) << c.text;
    EXPECT_EQ(amount->negative, c.negative) << c.text;
  }
  // Empty text, words, two decimal points and two figures split by a space all give no amount.
  for (const char* bad : {"", "abc", "1.2.3", "12 34"}) EXPECT_FALSE(parseWrittenAmount(bad)) << bad;
  // Money on a line: decimals or grouping; codes, dates and bare counts are not.
  const auto figures = figuresInText("Bolts 7318 100 Nos 12.50 1,250.00 INV/26/001 05-11-2026");
  // Only 12.50 (1250 paise) and 1,250.00 (125000 paise) count: 7318 and 100 are bare counts,
  // INV/26/001 is a code and 05-11-2026 is a date.
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].amount.value, 1250);
  EXPECT_EQ(figures[1].amount.value, 125000);
}

// A supplier's tax invoice in which only the total line changes between tests; the figures add up
// as 2,000.00 taxable plus 180.00 CGST plus 180.00 SGST, which is 2,360.00.
class BillText : public ::testing::Test {
 protected:
  // The supplier's GSTIN, printed first on the bill.
  const std::string supplier_ = gstin("23AABCS1429B1Z");
  // The buyer's own GSTIN, passed to readBillText so that it is not taken for the supplier's.
  const std::string ours_ = gstin("23AAACT2727Q1Z");

  std::string bill(const std::string& total_line) const {
    return "TAX INVOICE\n"
           "Shree Ganesh Hardware\n"
           "12 MG Road, Bhopal\n"
           "GSTIN: " + supplier_ + "\n"
           "Bill To: Tavrello Traders   GSTIN: " + ours_ + "\n"
           "Invoice No: SGH/2026/117        Invoice Date: 05/11/2026\n"
           "Sr  Description        HSN    Qty    Rate      Amount\n"
           "1   Steel Bolts M8     7318   100    12.50     1,250.00\n"
           "2   Hex Nuts M8        7318   200     3.75       750.00\n"
           "Taxable Value                                  2,000.00\n"
           "CGST @ 9%                                        180.00\n"
           "SGST @ 9%                                        180.00\n" + total_line + "\n";
  }
};

// Of the two GSTINs the one that is not ours becomes the supplier's and ours goes to other_gstins.
// The name has no label, so it is only Guessed. CGST at 9% is 900 hundredths, and CGST plus SGST
// gives gst_rate_centi 1800. Item quantities are in thousandths: 100 bolts are 100000. The second
// item's 750.00 is 75000 paise.
TEST_F(BillText, FindsEveryFieldAndChecksThem) {
  const auto read = readBillText(bill("Grand Total                                  2,360.00"), ours_);
  EXPECT_EQ(read.gstin.value, supplier_);
  EXPECT_EQ(read.gstin.state, FieldState::Found);
  EXPECT_EQ(read.other_gstins, std::vector<std::string>{ours_});
  EXPECT_EQ(read.supplier_name.value, "Shree Ganesh Hardware");
  EXPECT_EQ(read.supplier_name.state, FieldState::Guessed);
  EXPECT_EQ(read.invoice_no.value, "SGH/2026/117");
  EXPECT_EQ(read.date.value, "2026-11-05");
  EXPECT_EQ(read.date.state, FieldState::Found);
  EXPECT_EQ(read.taxable.value.value, 200000);
  EXPECT_EQ(read.cgst.value.value, 18000);
  EXPECT_EQ(read.cgst.rate_centi, 900);
  EXPECT_EQ(read.sgst.value.value, 18000);
  EXPECT_EQ(read.igst.state, FieldState::Missing);
  EXPECT_EQ(read.total.value.value, 236000);
  EXPECT_EQ(read.gst_rate_centi, 1800);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].item_name, "Steel Bolts M8");
  EXPECT_EQ(read.items[0].hsn_code, "7318");
  EXPECT_EQ(read.items[0].qty_milli, 100000);
  EXPECT_EQ(read.items[1].total.value, 75000);
  EXPECT_TRUE(read.allChecksPass());
}

TEST_F(BillText, FlagsATotalThatIsNotTheTaxesPlusTaxable) {
  // 2,630.00 swaps two digits of 2,360.00, so the total is still read as printed but no longer
  // equals taxable plus taxes.
  const auto read = readBillText(bill("Grand Total                                  2,630.00"), ours_);
  EXPECT_EQ(read.total.value.value, 263000);
  EXPECT_FALSE(read.allChecksPass());
  // The failing check is found by its name, "total".
  const auto total = std::find_if(read.checks.begin(), read.checks.end(), [](const auto& c) { return c.name == "total"; });
  ASSERT_NE(total, read.checks.end());
  EXPECT_FALSE(total->ok);
}

TEST_F(BillText, FillsAMissingTotalAsAGuess) {
  // With no total line the total is filled as 2,000.00 + 180.00 + 180.00 = 2,360.00 and marked
  // Guessed, not Found.
  const auto read = readBillText(bill(""), ours_);
  EXPECT_EQ(read.total.state, FieldState::Guessed);
  EXPECT_EQ(read.total.value.value, 236000);
}

// Hindi labels for the bill number, date, taxable value and grand total are read like the English
// ones; no GSTIN of our own is given. CGST and SGST at 2.5% each give a rate of 500 hundredths,
// and 1,000.00 + 25.00 + 25.00 = 1,050.00 keeps the checks passing.
TEST(HindiBills, LabelsAreReadToo) {
  const auto read = readBillText(
      "श्री गणेश हार्डवेयर\n"
      "GSTIN " + gstin("23AABCS1429B1Z") + "\n"
      "बिल नं. 44/B    दिनांक: 07-12-2026\n"
      "कर योग्य राशि 1,000.00\n"
      "CGST @ 2.5% 25.00\nSGST @ 2.5% 25.00\n"
      "कुल योग 1,050.00\n",
      "");
  EXPECT_EQ(read.invoice_no.value, "44/B");
  EXPECT_EQ(read.date.value, "2026-12-07");
  EXPECT_EQ(read.date.state, FieldState::Found);
  EXPECT_EQ(read.taxable.value.value, 100000);
  EXPECT_EQ(read.total.value.value, 105000);
  EXPECT_EQ(read.gst_rate_centi, 500);
  EXPECT_TRUE(read.allChecksPass());
}

// Letters misread for digits are mapped back and the result is kept only if its check character
// then holds; here the first and eighth characters are restored to digits.
TEST(BillGstins, RecognitionSlipsAreRepairedOnlyWhenTheCheckCharacterHolds) {
  const auto right = gstin("27AAPFU0939F1Z");
  std::string misread = right;
  misread[0] = 'Z';  // 2 read as Z
  misread[7] = 'O';  // 0 read as O
  EXPECT_EQ(findVerifiedGstins("GSTIN : " + misread), std::vector<std::string>{right});
  std::string wrong = right;
  // Changing only the check character to a different letter breaks the checksum, so no repaired
  // form is found and nothing is returned.
  wrong[14] = wrong[14] == 'A' ? 'B' : 'A';
  EXPECT_TRUE(findVerifiedGstins("GSTIN " + wrong).empty());
  // A GSTIN that fails its check is still shown, but only as a guess, and the bill's checks then
  // fail.
  const auto read = readBillText("GSTIN " + wrong + "\nTotal 100.00\n", "");
  EXPECT_EQ(read.gstin.state, FieldState::Guessed);
  EXPECT_FALSE(read.allChecksPass());
}

// Four bank layouts hold the same two transactions, a deposit of 5,000.00 and a withdrawal of
// 2,500.00, and each is recognised by its header row. Short years, "1 Apr 2026" dates, quoted
// amounts with commas, 0 in the unused column and a single amount column with a Dr/Cr marker must
// all give the same lines. 15,000.00 less 2,500.00 is 12,500.00, so every balance chains.
TEST(Statements, ReadsTheCommonBankLayoutsByTheirHeaders) {
  struct Case {
    const char* bank;
    std::string csv;
  };
  const Case cases[] = {
      {"HDFC",
       "Account Statement,,,,,,\n"
       "Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit Amt.,Closing Balance\n"
       "01/04/26,UPI-RAMESH KUMAR-ramesh@okaxis,000123,01/04/26,,5000.00,15000.00\n"
       "03/04/26,NEFT-SHARMA TRADERS,N0987,03/04/26,2500.00,,12500.00\n"},
      {"ICICI",
       "S No.,Value Date,Transaction Date,Cheque Number,Transaction Remarks,Withdrawal Amount (INR ),Deposit Amount "
       "(INR ),Balance (INR )\n"
       "1,01/04/2026,01/04/2026,000123,UPI/RAMESH KUMAR/ramesh@okaxis,0,\"5,000.00\",\"15,000.00\"\n"
       "2,03/04/2026,03/04/2026,N0987,NEFT/SHARMA TRADERS,\"2,500.00\",0,\"12,500.00\"\n"},
      {"SBI",
       "Txn Date,Value Date,Description,Ref No./Cheque No.,Debit,Credit,Balance\n"
       "1 Apr 2026,1 Apr 2026,BY TRANSFER-UPI/RAMESH KUMAR,000123,,\"5,000.00\",\"15,000.00\"\n"
       "3 Apr 2026,3 Apr 2026,TO TRANSFER-NEFT/SHARMA TRADERS,N0987,\"2,500.00\",,\"12,500.00\"\n"},
      {"Amount with Dr/Cr",
       "Tran Date,Particulars,Amount,Dr/Cr,Balance\n"
       "01-04-2026,RAMESH KUMAR,5000.00,CR,15000.00\n"
       "03-04-2026,SHARMA TRADERS,2500.00,DR,12500.00\n"},
  };
  for (const auto& c : cases) {
    const auto read = readStatementCsv(c.csv);
    ASSERT_TRUE(read) << c.bank;
    ASSERT_EQ(read->lines.size(), 2u) << c.bank;
    EXPECT_EQ(read->lines[0].date, "2026-04-01") << c.bank;
    EXPECT_EQ(read->lines[0].deposit.value, 500000) << c.bank;
    EXPECT_EQ(read->lines[0].withdrawal.value, 0) << c.bank;
    EXPECT_EQ(read->lines[1].withdrawal.value, 250000) << c.bank;
    EXPECT_NE(read->lines[1].narration.find("SHARMA TRADERS"), std::string::npos) << c.bank;
    EXPECT_EQ(read->chain, BalanceChain::Chained) << c.bank;
  }
  // A CSV whose header names no date, amount or balance columns is not read as a statement.
  EXPECT_FALSE(readStatementCsv("Name,City\nAsha,Bhopal\n"));
}

// Each balance is checked against the previous printed balance: 1100 - 50 = 1050 holds; 1050 - 20
// = 1030 is not the printed 1000; 1000 + 10 = 1010 holds again, so only the third line is broken.
TEST(Statements, ABalanceThatDoesNotChainIsFlaggedOnItsLine) {
  const auto read = readStatementCsv(
      "Date,Narration,Withdrawal,Deposit,Balance\n"
      "01/04/2026,A,,100.00,1100.00\n"
      "02/04/2026,B,50.00,,1050.00\n"
      "03/04/2026,C,20.00,,1000.00\n"  // 1030 expected
      "04/04/2026,D,,10.00,1010.00\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chain, BalanceChain::Broken);
  EXPECT_EQ(read->broken_lines, 1u);
  EXPECT_TRUE(read->lines[1].balance_ok);
  EXPECT_FALSE(read->lines[2].balance_ok);
  EXPECT_TRUE(read->lines[3].balance_ok);
}

// Read from the bottom up the balances chain: 1100 - 50 = 1050 and 1050 - 20 = 1030, so a
// statement listed newest first is still Chained.
TEST(Statements, NewestFirstStatementsChainBackwards) {
  const auto read = readStatementCsv(
      "Date,Narration,Withdrawal,Deposit,Balance\n"
      "03/04/2026,C,20.00,,1030.00\n"
      "02/04/2026,B,50.00,,1050.00\n"
      "01/04/2026,A,,100.00,1100.00\n");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->chain, BalanceChain::Chained);
}

// Text lines have one amount and a balance, so the direction comes from the change in balance.
// From the opening 10,000.00, a balance of 15,000.00 makes 5,000.00 a deposit, and 12,500.00 makes
// 2,500.00 a withdrawal. For 1,000.00 from 12,500.00 neither 11,500.00 nor 13,500.00 is printed,
// so that line breaks the chain.
TEST(Statements, TextLinesTakeTheirDirectionFromTheBalance) {
  const auto read = readStatementText(
      "Statement of account\n"
      "Opening Balance 10,000.00\n"
      "01-04-2026 UPI RAMESH KUMAR 5,000.00 15,000.00\n"
      "03-04-2026 NEFT SHARMA TRADERS 2,500.00 12,500.00\n"
      "04-04-2026 CHQ 000124 1,000.00 11,000.00\n");  // should be 11,500.00
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[0].deposit.value, 500000);
  EXPECT_EQ(read.lines[1].withdrawal.value, 250000);
  // The narration keeps only the words between the date and the figures.
  EXPECT_EQ(read.lines[1].narration, "NEFT SHARMA TRADERS");
  EXPECT_EQ(read.chain, BalanceChain::Broken);
  EXPECT_FALSE(read.lines[2].balance_ok);
}

TEST(Statements, CsvCellsMayHoldQuotesCommasAndLineBreaks) {
  // The leading byte-order mark is dropped, CRLF ends a row, a doubled quote inside quotes is one
  // quote, and a quoted cell may span a line break; an empty cell stays as an empty string.
  const auto rows = parseCsv("\xef\xbb\xbf" "a,\"b, c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",,x\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b, c", "say \"hi\""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"two\nlines", "", "x"}));
}

TEST(LedgerSuggestions, FromHandlesNamesAndEarlierNarrations) {
  // Ledger 2, "Sharma", is a shorter name that also appears in the second narration; the expected
  // result is ledger 1, "Sharma Traders".
  const std::vector<NamedLedger> ledgers = {{1, "Sharma Traders"}, {2, "Sharma"}, {3, "Shop Rent"}, {4, "Ramesh Kumar"}};
  const std::vector<BookedNarration> history = {{4, "Ramesh Kumar", "UPI received ramesh@okaxis"},
                                                {3, "Shop Rent", "NEFT monthly rent Gupta Estates"}};
  struct Case {
    const char* narration;
    std::optional<std::int64_t> ledger;
    const char* reason;
  };
  // A UPI handle seen in an earlier booking gives upi_handle, a ledger name inside the narration
  // gives party_name, and words shared with an earlier narration give narration_words. With none
  // of these there is no ledger and an empty reason.
  const Case cases[] = {
      {"UPI/998877/R K/ramesh@okaxis/Payment", 4, "upi_handle"},
      {"NEFT-SHARMA TRADERS-N0987", 1, "party_name"},
      {"IMPS RENT GUPTA ESTATES APRIL", 3, "narration_words"},
      {"ATM WDL 000123", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto suggestion = suggestLedger(c.narration, ledgers, history);
    // The suggested ledger is reduced to an optional id so that "no suggestion" compares equal to
    // nullopt.
    EXPECT_EQ(suggestion.ledger ? std::optional(suggestion.ledger->id) : std::nullopt, c.ledger) << c.narration;
    EXPECT_EQ(suggestion.reason, c.reason) << c.narration;
  }
}
