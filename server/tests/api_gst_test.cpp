// GST returns through the real server: a month of books entered through the
// real entry calls (invoices, notes, an accounting sale, purchases with and
// without reverse charge, a cancelled invoice), then the returns screen's
// report and the portal files, checked figure by figure, against the output
// tax ledgers, and key by key for the GSTR-1 file's format.

#include <cctype>
#include <cmath>
#include <functional>
#include <regex>
#include <set>
#include <tuple>

#include "api_masters_support.hpp"

namespace api_test {
namespace {

using nlohmann::json;

// The company's own GSTIN; the file tests expect it back in the "gstin" field, and it fits the
// checker's pattern of two digits and thirteen capitals or digits.
constexpr const char* kCompanyGstin = "23AAHCV5512K1ZA";
// GSTIN of the registered buyer in the company's state; b2b groups this buyer's documents under
// it.
constexpr const char* kLocalGstin = "23ABDPM4412D1ZC";
// GSTIN of the registered buyer in another state, whose invoices carry place of supply 29; the
// IGST set-off test gives it to a supplier too.
constexpr const char* kKarnatakaGstin = "29AAJCS2217Q1ZR";

// An invoice line for the entry call, total the pre-tax quantity × rate with no discount; the
// server adds the tax, so 10 panels at 1,000 and 18 % make an 11,800 invoice.
json goods(const std::string& item, double qty, double rate, double gst) {
  return {{"item_name", item}, {"qty", qty}, {"unit", "Nos"}, {"rate", rate}, {"tax_percent", gst},
          {"total", qty * rate}, {"discount_percent", 0}};
}

// --- the GSTR-1 file's format, key by key ------------------------------------------

// Problems found in a GSTR-1 / IFF file (empty when it is well formed).
class Gstr1FormatChecker {
 public:
  // Each call starts from an empty problem list and empty number sets, so one checker serves many
  // files; every problem is a path such as "b2b[0].inv[1].inum" followed by what is wrong, and an
  // empty result means the file passed.
  std::vector<std::string> check(const json& file) {
    problems_.clear();
    if (!file.is_object()) return {"the file is not an object"};
    // Sections are optional, but any top-level key outside this set is reported; a section that is
    // present must be a non-empty list (see eachOf).
    const std::set<std::string> top = {"gstin", "fp", "version", "hash", "b2b", "b2cl", "b2cs",
                                       "exp", "cdnr", "cdnur", "nil", "hsn", "doc_issue"};
    keys("file", file, top);
    text("gstin", file, std::regex("[0-9]{2}[A-Z0-9]{13}"));
    text("fp", file, std::regex("(0[1-9]|1[0-2])20[0-9]{2}"));
    text("version", file, std::regex("GST[0-9.]+"));
    // regex_match must cover the whole value, so the field passes only as the literal text hash.
    text("hash", file, std::regex("hash"));
    // The month of the return as yyyymm, for the rates of rows without a
    // date of their own.
    const std::string fp = file.value("fp", std::string());
    // Turns fp from mmyyyy into yyyymm so it compares as text with the 40 % start: "082024"
    // becomes "202408", which sorts before "202509"; an fp of another length leaves period empty
    // and the period rate check off.
    const std::string period = fp.size() == 6 ? fp.substr(2, 4) + fp.substr(0, 2) : "";
    // One set of invoice numbers spans b2b, b2cl and exp, and one set of note numbers spans cdnr
    // and cdnur, so a repeat across sections is caught, reported at its later place in the order
    // the sections are checked.
    invoice_numbers_.clear();
    note_numbers_.clear();
    // b2b and cdnr share one shape: a group under a ctin holding documents, invoices under inv
    // with inum and idt, notes under nt with nt_num, nt_dt and a C or D note type.
    for (const char* section : {"b2b", "cdnr"}) {
      if (!file.contains(section)) continue;
      const bool notes = std::string(section) == "cdnr";
      eachOf(section, file[section], [&](const std::string& where, const json& group) {
        keys(where, group, {"ctin", notes ? "nt" : "inv"});
        text(where + ".ctin", group, std::regex("[0-9]{2}[A-Z0-9]{13}"));
        eachOf(where + (notes ? ".nt" : ".inv"), group[notes ? "nt" : "inv"], [&](const std::string& at, const json& doc) {
          if (notes) {
            keys(at, doc, {"ntty", "nt_num", "nt_dt", "val", "pos", "rchrg", "inv_typ", "itms"});
            text(at + ".ntty", doc, std::regex("[CD]"));
            text(at + ".nt_num", doc, kDocNumber);
            text(at + ".nt_dt", doc, kDate);
            unique(at + ".nt_num", doc, note_numbers_);
          } else {
            keys(at, doc, {"inum", "idt", "val", "pos", "rchrg", "inv_typ", "itms"});
            text(at + ".inum", doc, kDocNumber);
            text(at + ".idt", doc, kDate);
            unique(at + ".inum", doc, invoice_numbers_);
          }
          amount(at + ".val", doc, "val");
          text(at + ".pos", doc, kPos);
          text(at + ".rchrg", doc, std::regex("[YN]"));
          text(at + ".inv_typ", doc, std::regex("R|SEWP|SEWOP|DE"));
          // These rate rows may carry IGST and the CGST/SGST pair; the date key tells rateRows
          // which field of the document dates the 40 % check.
          rateRows(at + ".itms", doc, {"rt", "txval", "iamt", "camt", "samt", "csamt"}, notes ? "nt_dt" : "idt");
        });
      });
    }
    if (file.contains("b2cl")) {
      eachOf("b2cl", file["b2cl"], [&](const std::string& where, const json& group) {
        // b2cl groups by place of supply, and its rate rows allow only IGST and cess, so a camt or
        // samt key there is reported as unknown.
        keys(where, group, {"pos", "inv"});
        text(where + ".pos", group, kPos);
        eachOf(where + ".inv", group["inv"], [&](const std::string& at, const json& doc) {
          keys(at, doc, {"inum", "idt", "val", "itms"});
          text(at + ".inum", doc, kDocNumber);
          text(at + ".idt", doc, kDate);
          unique(at + ".inum", doc, invoice_numbers_);
          amount(at + ".val", doc, "val");
          rateRows(at + ".itms", doc, {"rt", "txval", "iamt", "csamt"}, "idt");
        });
      });
    }
    if (file.contains("exp")) {
      eachOf("exp", file["exp"], [&](const std::string& where, const json& group) {
        keys(where, group, {"exp_typ", "inv"});
        text(where + ".exp_typ", group, std::regex("WPAY|WOPAY"));
        eachOf(where + ".inv", group["inv"], [&](const std::string& at, const json& doc) {
          keys(at, doc, {"inum", "idt", "val", "itms"});
          text(at + ".inum", doc, kDocNumber);
          text(at + ".idt", doc, kDate);
          unique(at + ".inum", doc, invoice_numbers_);
          amount(at + ".val", doc, "val");
          // Export items are flat rows without num or itm_det, so they are checked here instead of
          // through rateRows.
          eachOf(at + ".itms", doc["itms"], [&](const std::string& row_at, const json& row) {
            keys(row_at, row, {"txval", "rt", "iamt", "csamt"});
            amounts(row_at, row, {"txval", "iamt", "csamt"});
            rate(row_at + ".rt", row);
            rateOnDate(row_at + ".rt", row, doc.value("idt", std::string()));
          });
        });
      });
    }
    if (file.contains("cdnur")) {
      eachOf("cdnur", file["cdnur"], [&](const std::string& at, const json& doc) {
        keys(at, doc, {"typ", "ntty", "nt_num", "nt_dt", "val", "pos", "itms"});
        text(at + ".typ", doc, std::regex("B2CL|EXPWP|EXPWOP"));
        text(at + ".ntty", doc, std::regex("[CD]"));
        text(at + ".nt_num", doc, kDocNumber);
        text(at + ".nt_dt", doc, kDate);
        unique(at + ".nt_num", doc, note_numbers_);
        amount(at + ".val", doc, "val");
        // Place of supply is optional on these notes and checked only when present.
        if (doc.contains("pos")) text(at + ".pos", doc, kPos);
        rateRows(at + ".itms", doc, {"rt", "txval", "iamt", "csamt"}, "nt_dt");
      });
    }
    if (file.contains("b2cs")) {
      // b2cs rows carry no document date, so the 40 % rate is judged against the return's month.
      eachOf("b2cs", file["b2cs"], [&](const std::string& at, const json& row) {
        keys(at, row, {"sply_ty", "pos", "typ", "rt", "txval", "iamt", "camt", "samt", "csamt"});
        text(at + ".sply_ty", row, std::regex("INTRA|INTER"));
        text(at + ".pos", row, kPos);
        text(at + ".typ", row, std::regex("OE"));
        rate(at + ".rt", row);
        rateInPeriod(at + ".rt", row, period);
        amounts(at, row, {"txval", "iamt", "camt", "samt", "csamt"});
      });
    }
    if (file.contains("nil")) {
      keys("nil", file["nil"], {"inv"});
      std::set<std::string> kinds;
      // Kinds are gathered only from rows whose sply_ty is text; a row with a bad one is already
      // reported above.
      eachOf("nil.inv", file["nil"]["inv"], [&](const std::string& at, const json& row) {
        keys(at, row, {"sply_ty", "nil_amt", "expt_amt", "ngsup_amt"});
        text(at + ".sply_ty", row, std::regex("INTRB2B|INTRAB2B|INTRB2C|INTRAB2C"));
        if (row.contains("sply_ty") && row["sply_ty"].is_string()) kinds.insert(row["sply_ty"].get<std::string>());
        amounts(at, row, {"nil_amt", "expt_amt", "ngsup_amt"});
      });
      // The set holds distinct kinds, so four rows with a repeated kind fail as surely as three
      // rows.
      if (kinds.size() != 4) problems_.push_back("nil: not the four rows");
    }
    if (file.contains("hsn")) {
      keys("hsn", file["hsn"], {"data", "hsn_b2b", "hsn_b2c"});
      // Every list under hsn is walked, even one under a key already reported as unknown, and its
      // rows must meet the same rules.
      for (const auto& [list, rows] : file["hsn"].items()) {
        eachOf("hsn." + list, rows, [&](const std::string& at, const json& row) {
          keys(at, row, {"num", "hsn_sc", "desc", "uqc", "qty", "rt", "txval", "iamt", "camt", "samt", "csamt"});
          whole(at + ".num", row, "num");
          // 4, 6 or 8 digits; services (SAC 99...) in "NA" without a
          // quantity, goods in a unit of the portal's list.
          text(at + ".hsn_sc", row, std::regex("[0-9]{4}|[0-9]{6}|[0-9]{8}"));
          text(at + ".desc", row, std::regex(".{0,30}"));
          // The is_string test comes first so the string read never runs on a code that is not
          // text; a code starting "99" marks a service, which must use NA and a zero quantity,
          // while goods must use a unit from kUqc.
          const bool service = row.value("hsn_sc", json("")).is_string() &&
                               row.value("hsn_sc", std::string()).rfind("99", 0) == 0;
          text(at + ".uqc", row, service ? std::regex("NA") : kUqc);
          amounts(at, row, {"qty", "txval", "iamt", "camt", "samt", "csamt"});
          if (service && row.value("qty", 0.0) != 0) problems_.push_back(at + ".qty: a service has no quantity");
          rate(at + ".rt", row);
          rateInPeriod(at + ".rt", row, period);
        });
      }
    }
    if (file.contains("doc_issue")) {
      keys("doc_issue", file["doc_issue"], {"doc_det"});
      eachOf("doc_issue.doc_det", file["doc_issue"]["doc_det"], [&](const std::string& at, const json& det) {
        keys(at, det, {"doc_num", "docs"});
        whole(at + ".doc_num", det, "doc_num");
        eachOf(at + ".docs", det["docs"], [&](const std::string& doc_at, const json& doc) {
          keys(doc_at, doc, {"num", "from", "to", "totnum", "cancel", "net_issue"});
          text(doc_at + ".from", doc, kDocNumber);
          text(doc_at + ".to", doc, kDocNumber);
          // Each count of the document summary must be a JSON integer.
          for (const char* key : {"num", "totnum", "cancel", "net_issue"}) whole(doc_at + "." + key, doc, key);
        });
      });
    }
    return problems_;
  }

 private:
  // dd-mm-yyyy
  const std::regex kDate{"(0[1-9]|[12][0-9]|3[01])-(0[1-9]|1[0-2])-20[0-9]{2}"};
  // 01-38, 96 (other countries), 97 (other territory)
  const std::regex kPos{"0[1-9]|[12][0-9]|3[0-8]|96|97"};
  // One to sixteen characters, the first a letter or digit, the rest letters, digits, "/" or "-":
  // "CS 0801" fails on its space and "CS/2526/AUG/00002" on its seventeenth character.
  const std::regex kDocNumber{"[A-Za-z0-9][A-Za-z0-9/-]{0,15}"};
  // Goods units allowed; NA is not among them, so a goods row in NA fails just as a service row in
  // OTH does.
  const std::regex kUqc{"BAG|BAL|BDL|BKL|BOU|BOX|BTL|BUN|CAN|CBM|CCM|CMS|CTN|DOZ|DRM|GGK|GMS|GRS|GYD|KGS|KLR|KME|LTR|"
                        "MLT|MTR|MTS|NOS|OTH|PAC|PCS|PRS|QTL|ROL|SET|SQF|SQM|SQY|TBS|TGM|THD|TON|TUB|UGS|UNT|YDS"};
  // The 40 % rate exists from 22 September 2025.
  static constexpr const char* kFortyFrom = "20250922";

  // A tax invoice (or note) number is used once (numbers compare as the
  // portal reads them, without regard to case).
  void unique(const std::string& where, const json& doc, std::set<std::string>& seen) {
    // The key is the path's last segment, "inum" for "b2b[0].inv[1].inum"; an absent or non-text
    // number is left to text() to report. Upper-casing before insertion makes "s/1" collide with
    // an earlier "S/1".
    const auto key = where.substr(where.rfind('.') + 1);
    if (!doc.contains(key) || !doc[key].is_string()) return;
    std::string number = doc[key];
    for (auto& c : number) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!seen.insert(number).second) problems_.push_back(where + ": number used twice " + doc[key].dump());
  }
  // A row's rate existed on its document's date (dd-mm-yyyy).
  void rateOnDate(const std::string& where, const json& row, const std::string& date) {
    // Only an rt equal to the number 40 is checked, and only beside a ten-character date;
    // dd-mm-yyyy is rearranged to yyyymmdd so text order is date order: "21-09-2025" becomes
    // "20250921", below kFortyFrom, and is reported, while "22-09-2025" passes.
    if (date.size() != 10 || !row.contains("rt") || row["rt"] != 40) return;
    const auto yyyymmdd = date.substr(6, 4) + date.substr(3, 2) + date.substr(0, 2);
    if (yyyymmdd < kFortyFrom) problems_.push_back(where + ": 40 % before 22-09-2025");
  }
  // Rows without a date: the rate must exist in the return's month.
  void rateInPeriod(const std::string& where, const json& row, const std::string& period) {
    // Compares the yyyymm period with kFortyFrom's first six characters, so dateless rows pass for
    // the whole month that holds the start and are reported for any earlier month.
    if (period.size() == 6 && row.contains("rt") && row["rt"] == 40 && period < std::string(kFortyFrom).substr(0, 6)) {
      problems_.push_back(where + ": 40 % before 22-09-2025");
    }
  }

  void keys(const std::string& where, const json& value, const std::set<std::string>& allowed) {
    // A value that is not an object gets one problem and no key check; keys absent from an object
    // are not reported here but by the text, amount and whole checks that read them.
    if (!value.is_object()) {
      problems_.push_back(where + ": not an object");
      return;
    }
    for (const auto& [key, _] : value.items()) {
      if (!allowed.count(key)) problems_.push_back(where + ": unknown key " + key);
    }
  }
  void text(const std::string& where, const json& parent, const std::regex& pattern) {
    // The key is the path's last segment after a dot, or the whole path when it has none, as for
    // "gstin" and "fp".
    const auto key = where.substr(where.rfind('.') == std::string::npos ? 0 : where.rfind('.') + 1);
    if (!parent.contains(key) || !parent[key].is_string()) {
      problems_.push_back(where + ": missing or not text");
    } else if (!std::regex_match(parent[key].get<std::string>(), pattern)) {
      problems_.push_back(where + ": bad value " + parent[key].dump());
    }
  }
  // A number with at most two decimals.
  void amount(const std::string& where, const json& parent, const std::string& key) {
    // A number given as text, such as "5900", is reported as missing or not a number.
    if (!parent.contains(key) || !parent[key].is_number()) {
      problems_.push_back(where + ": missing or not a number");
      return;
    }
    const double value = parent[key].get<double>();
    // Allows 1e-6 of floating error in paise: 100.5 passes, while 100.505 leaves half a paisa and
    // is reported.
    if (std::fabs(value * 100 - std::round(value * 100)) > 1e-6) problems_.push_back(where + ": more than 2 decimals");
  }
  void amounts(const std::string& where, const json& parent, const std::vector<std::string>& names) {
    for (const auto& name : names) amount(where + "." + name, parent, name);
  }
  void rate(const std::string& where, const json& parent) {
    // Membership is exact on doubles, so 17, the text "5" and a missing rt are each refused.
    static const std::set<double> kRates = {0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40};
    if (!parent.contains("rt") || !parent["rt"].is_number() || !kRates.count(parent["rt"].get<double>())) {
      problems_.push_back(where + ": not a GST rate");
    }
  }
  void whole(const std::string& where, const json& parent, const std::string& key) {
    // is_number_integer rejects 18.01 and any float, so row numbers and document counts must be
    // JSON integers.
    if (!parent.contains(key) || !parent[key].is_number_integer()) problems_.push_back(where + ": not a whole number");
  }
  template <class Fn>
  void eachOf(const std::string& where, const json& list, Fn&& fn) {
    // A non-list or an empty list is one problem and fn never runs; otherwise fn gets each row
    // with the path plus its index, as "b2b[0]".
    if (!list.is_array() || list.empty()) {
      problems_.push_back(where + ": not a list with rows");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) fn(where + "[" + std::to_string(i) + "]", list[i]);
  }
  void rateRows(const std::string& where, const json& doc, const std::set<std::string>& detail_keys,
                const std::string& date_key) {
    // value() with a null default turns an absent itms or itm_det into null, which eachOf and keys
    // then report rather than the lookup failing.
    eachOf(where, doc.value("itms", json()), [&](const std::string& at, const json& row) {
      keys(at, row, {"num", "itm_det"});
      whole(at + ".num", row, "num");
      const auto detail = row.value("itm_det", json());
      keys(at + ".itm_det", detail, detail_keys);
      rate(at + ".itm_det.rt", detail);
      // The 40 % check uses the document's own date from date_key, idt for invoices and nt_dt for
      // notes.
      rateOnDate(at + ".itm_det.rt", detail, doc.value(date_key, std::string()));
      // Every detail key but rt is an amount of at most two decimals.
      for (const auto& key : detail_keys) {
        if (key != "rt") amount(at + ".itm_det." + key, detail, key);
      }
    });
  }

  // Cleared at each check(), so results never carry from one file to the next.
  std::vector<std::string> problems_;
  std::set<std::string> invoice_numbers_, note_numbers_;
};

// Sum of a key over the rate rows of every document of a grouped section.
double sectionSum(const json& file, const std::string& section, const std::string& list, const std::string& key) {
  // Adds one key over every rate row of every document in a section; an empty list name treats
  // each group as the document itself. Rows with itm_det are read there, flat export rows
  // directly, and an absent key or section counts 0.
  double sum = 0;
  if (!file.contains(section)) return 0;
  for (const auto& group : file[section]) {
    for (const auto& doc : list.empty() ? json::array({group}) : group[list]) {
      for (const auto& row : doc["itms"]) sum += row.contains("itm_det") ? row["itm_det"].value(key, 0.0) : row.value(key, 0.0);
    }
  }
  return sum;
}

}  // namespace

// The checker itself: a well-formed file passes, and each kind of fault in
// it is found.
TEST(GstFileFormat, CheckerFindsEachKindOfFault) {
  // A small file in form, with one b2b invoice, one b2cs row and two hsn rows, a goods one and a
  // service one, against which each fault below is measured.
  const json good = json::parse(R"({
    "gstin": "23AAHCV5512K1ZA", "fp": "082024", "version": "GST3.2.1", "hash": "hash",
    "b2b": [{"ctin": "29AAJCS2217Q1ZR", "inv": [{"inum": "S/1", "idt": "05-08-2024", "val": 5900, "pos": "29",
      "rchrg": "N", "inv_typ": "R",
      "itms": [{"num": 1801, "itm_det": {"rt": 18, "txval": 5000, "iamt": 900, "camt": 0, "samt": 0, "csamt": 0}}]}]}],
    "b2cs": [{"sply_ty": "INTRA", "pos": "23", "typ": "OE", "rt": 5, "txval": 100.5, "iamt": 0, "camt": 2.51,
              "samt": 2.51, "csamt": 0}],
    "hsn": {"data": [
      {"num": 1, "hsn_sc": "85371000", "desc": "Panel", "uqc": "NOS", "qty": 1, "rt": 18, "txval": 5000,
       "iamt": 900, "camt": 0, "samt": 0, "csamt": 0},
      {"num": 2, "hsn_sc": "998540", "desc": "Packing Charges", "uqc": "NA", "qty": 0, "rt": 5, "txval": 100.5,
       "iamt": 0, "camt": 2.51, "samt": 2.51, "csamt": 0}]}})");
  Gstr1FormatChecker checker;
  // The good file must give no problem at all, so each fault's single expected problem can be
  // compared exactly.
  EXPECT_EQ(checker.check(good), std::vector<std::string>{});

  // (change, the problem it must cause)
  const std::vector<std::pair<std::function<void(json&)>, std::string>> faults = {
      {[](json& f) { f["b2b"][0]["inv"][0]["pos"] = "6"; }, "b2b[0].inv[0].pos: bad value \"6\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["pos"] = "39"; }, "b2b[0].inv[0].pos: bad value \"39\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["idt"] = "2024-08-05"; }, "b2b[0].inv[0].idt: bad value \"2024-08-05\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["val"] = "5900"; }, "b2b[0].inv[0].val: missing or not a number"},
      {[](json& f) { f["b2cs"][0]["txval"] = 100.505; }, "b2cs[0].txval: more than 2 decimals"},
      {[](json& f) { f["b2cs"][0]["rt"] = "5"; }, "b2cs[0].rt: not a GST rate"},
      {[](json& f) { f["b2b"][0]["inv"][0]["rchrg"] = "y"; }, "b2b[0].inv[0].rchrg: bad value \"y\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["inv_typ"] = "SEZWP"; }, "b2b[0].inv[0].inv_typ: bad value \"SEZWP\""},
      {[](json& f) { f["fp"] = "2024-08"; }, "fp: bad value \"2024-08\""},
      {[](json& f) { f["b2cs"][0]["diff"] = 1; }, "b2cs[0]: unknown key diff"},
      {[](json& f) { f["extra"] = 1; }, "file: unknown key extra"},
      {[](json& f) { f["b2b"][0]["inv"][0]["itms"][0]["num"] = 18.01; }, "b2b[0].inv[0].itms[0].num: not a whole number"},
      {[](json& f) { f["b2b"][0]["inv"][0]["inum"] = "CS 0801"; }, "b2b[0].inv[0].inum: bad value \"CS 0801\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["inum"] = "CS/2526/AUG/00002"; },
       "b2b[0].inv[0].inum: bad value \"CS/2526/AUG/00002\""},
      {[](json& f) { f["b2b"][0]["inv"].push_back(f["b2b"][0]["inv"][0]); f["b2b"][0]["inv"][1]["inum"] = "s/1"; },
       "b2b[0].inv[1].inum: number used twice \"s/1\""},
      {[](json& f) { f["hsn"]["data"][0]["hsn_sc"] = ""; }, "hsn.data[0].hsn_sc: bad value \"\""},
      {[](json& f) { f["hsn"]["data"][0]["hsn_sc"] = "85371"; }, "hsn.data[0].hsn_sc: bad value \"85371\""},
      {[](json& f) { f["hsn"]["data"][1]["uqc"] = "OTH"; }, "hsn.data[1].uqc: bad value \"OTH\""},
      {[](json& f) { f["hsn"]["data"][1]["qty"] = 1; }, "hsn.data[1].qty: a service has no quantity"},
      {[](json& f) { f["hsn"]["data"][0]["uqc"] = "NA"; }, "hsn.data[0].uqc: bad value \"NA\""},
      {[](json& f) { f["hsn"]["data"][0]["uqc"] = "NUMBERS"; }, "hsn.data[0].uqc: bad value \"NUMBERS\""},
      {[](json& f) { f["b2b"][0]["inv"][0]["itms"][0]["itm_det"]["rt"] = 40; },
       "b2b[0].inv[0].itms[0].itm_det.rt: 40 % before 22-09-2025"},
      {[](json& f) { f["b2cs"][0]["rt"] = 40; }, "b2cs[0].rt: 40 % before 22-09-2025"},
      {[](json& f) { f["hsn"]["data"][0]["rt"] = 40; }, "hsn.data[0].rt: 40 % before 22-09-2025"},
  };
  // Each change is made on a fresh copy and must yield exactly its one problem, so each fault
  // trips one check and no other; the duplicate case appends a copy of the invoice renamed "s/1",
  // which collides with "S/1" only because numbers compare in upper case.
  for (const auto& [change, problem] : faults) {
    json bad = good;
    change(bad);
    EXPECT_EQ(checker.check(bad), std::vector<std::string>{problem}) << problem;
  }
  // From 22 September 2025 the 40 % rate is a rate like any other.
  json later = good;
  // With fp "092025" the period is "202509", not before the start month, and the invoice date
  // equals kFortyFrom, so the same 40 % rows now pass.
  later["fp"] = "092025";
  later["b2b"][0]["inv"][0]["idt"] = "22-09-2025";
  later["b2b"][0]["inv"][0]["itms"][0]["itm_det"]["rt"] = 40;
  later["b2cs"][0]["rt"] = 40;
  EXPECT_EQ(checker.check(later), std::vector<std::string>{});
}

// Company 1 here has a GSTIN; its parties cover a registered local buyer, a registered buyer in
// another state, unregistered buyers inside and outside the state, a foreign buyer, a registered
// and an unregistered supplier, and service ledgers with SAC codes.
class Gst : public MastersApiTest {
 protected:
  void SetUp() override {
    // The company has a GSTIN in Madhya Pradesh.
    ApiTest::SetUp();
    // The company is created here with its GSTIN, and admin_ is set from its login so every later
    // call carries that company's token.
    createCompany("Sharma Traders", "asha", "secret-1", {{"gstin", kCompanyGstin}});
    admin_ = bearer(loginToken(1));

    createLedger({{"ledger_name", "Local Traders"}, {"group_name", "Sundry Debtors"}, {"state", "Madhya Pradesh"},
                  {"gstin", kLocalGstin}, {"registration_type", "Regular"}});
    createLedger({{"ledger_name", "Karnataka Buyer"}, {"group_name", "Sundry Debtors"}, {"state", "Karnataka"},
                  {"gstin", kKarnatakaGstin}, {"registration_type", "Regular"}});
    createLedger({{"ledger_name", "Walk-in Gujarat"}, {"group_name", "Sundry Debtors"}, {"state", "Gujarat"},
                  {"registration_type", "Unregistered/Consumer"}});
    createLedger({{"ledger_name", "Counter Customer"}, {"group_name", "Sundry Debtors"},
                  {"state", "Madhya Pradesh"}, {"registration_type", "Unregistered/Consumer"}});
    // The foreign buyer has no GSTIN; the report expects its sale as an export with place of
    // supply 96.
    createLedger({{"ledger_name", "Dubai Importer"}, {"group_name", "Sundry Debtors"}, {"country", "UAE"},
                  {"state", "Dubai"}});
    createLedger({{"ledger_name", "MP Supplier"}, {"group_name", "Sundry Creditors"}, {"state", "Madhya Pradesh"},
                  {"gstin", "23AAACM1111A1ZO"}, {"registration_type", "Regular"}});
    createLedger({{"ledger_name", "Transporter"}, {"group_name", "Sundry Creditors"}, {"state", "Madhya Pradesh"}});
    // A reverse-charge expense with a SAC code; the transporter's bill uses it as its line.
    createLedger({{"ledger_name", "Transport RCM"}, {"group_name", "Indirect Expenses"}, {"gst_rate", 5},
                  {"hsn_code", "996511"}});
    createLedger({{"ledger_name", "Service Income"}, {"group_name", "Sales Accounts"}, {"gst_rate", 18},
                  {"hsn_code", "998314"}});
    createItem({{"item_name", "Panel"}, {"gst_rate", 18}, {"hsn_code", "85371000"}, {"uqc", "NOS-NUMBERS"},
                {"taxability_type", "Taxable"}});
    // A nil-rated item, whose sales go to the nil section of GSTR-1 rather than a taxed one.
    createItem({{"item_name", "Manual"}, {"gst_rate", 0}, {"hsn_code", "49011010"}, {"uqc", "NOS-NUMBERS"},
                {"taxability_type", "Nil Rate"}});
  }

  // Posts through the invoice entry call with an empty number so the server numbers the document;
  // extra adds or replaces body fields, such as a chosen vch_no or an e-way bill. Returns the
  // answer's vch_no, or "" when it has none.
  std::string invoice(const std::string& type, const std::string& party, const std::string& date, const json& items,
                      double total, const json& extra = json::object()) {
    json body = {{"company_id", 1},  {"hub_id", 1},          {"vch_type", type},     {"vch_no", ""},
                 {"party_name", party}, {"voucher_date", date}, {"total_amount", total}, {"items", items},
                 {"narration", ""},  {"eway_bill_no", ""}};
    body.update(extra);
    const auto answer = call("POST", "/api/vouchers/sales", body);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return answer.value("vch_no", "");
  }

  // The month of August 2024, and one invoice on each side of it.
  void enterBooks() {
    // Prefix for the August dates; the invoices of July and September bracket the month so the
    // period filter can be seen.
    const std::string day = "2024-08-";
    // July: 1,27,200 + 18 % IGST 22,896 = 1,50,096 to the unregistered buyer in another state, an
    // invoice still small in July's return.
    invoice("Sales", "Walk-in Gujarat", "2024-07-20", json::array({goods("Panel", 1, 127200, 18)}), 150096);
    invoice("Sales", "Local Traders", day + "02", json::array({goods("Panel", 10, 1000, 18)}), 11800,
            {{"eway_bill_no", "331000123456"}});
    invoice("Sales", "Karnataka Buyer", day + "03", json::array({goods("Panel", 5, 1000, 18)}), 5900);
    // The same 1,50,096 interstate sale in August, above 1,00,000, so it goes to b2cl.
    invoice("Sales", "Walk-in Gujarat", day + "05", json::array({goods("Panel", 1, 127200, 18)}), 150096);
    // 84,745.76 + 15,254.24 of IGST is 1,00,000 exactly, so it stays in b2cs.
    invoice("Sales", "Walk-in Gujarat", day + "06", json::array({goods("Panel", 1, 84745.76, 18)}), 100000);
    // Export to the foreign buyer at 0 %: 2 × 1,000 taxable, no tax.
    invoice("Sales", "Dubai Importer", day + "07", json::array({goods("Panel", 2, 1000, 0)}), 2000);
    // The unregistered local buyer: 2,000 of panels with 180 + 180 of CGST and SGST, plus 300 of
    // nil-rated manuals, 2,660 in all.
    invoice("Sales", "Counter Customer", day + "08",
            json::array({goods("Panel", 2, 1000, 18), goods("Manual", 10, 30, 0)}), 2660);
    // Cancelled right after saving, so it counts in the document summary as issued and cancelled
    // but in no figure.
    const auto cancelled = invoice("Sales", "Local Traders", day + "09", json::array({goods("Panel", 1, 100, 18)}), 118);
    const auto answer = call("POST", "/api/vouchers/cancel", {{"vch_no", cancelled}, {"vch_type", "Sales"}, {"company_id", 1}});
    EXPECT_EQ(answer["success"], true) << answer.dump();
    // Credit notes: 1,000 + 180 for the registered local buyer, 500 + 90 for the unregistered one.
    invoice("Credit Note", "Local Traders", day + "12", json::array({goods("Panel", 1, 1000, 18)}), 1180);
    invoice("Credit Note", "Counter Customer", day + "13", json::array({goods("Panel", 1, 500, 18)}), 590);
    // 20 × 600 = 12,000 plus 1,080 + 1,080 of CGST and SGST, with the supplier's bill number in
    // vendor_bill_no.
    invoice("Purchase", "MP Supplier", day + "14", json::array({goods("Panel", 20, 600, 18)}), 14160,
            {{"vendor_bill_no", "MPS/778"}});
    // A reverse-charge line of 2,000 at 5 %: the invoice total stays 2,000, since the 50 + 50 of
    // tax is owed by the company itself.
    invoice("Purchase", "Transporter", day + "15",
            json::array({{{"item_name", "Transport RCM"}, {"qty", 1}, {"unit", "L/S"}, {"rate", 2000},
                          {"tax_percent", 5}, {"total", 2000}, {"is_rcm", 1}}}),
            2000);
    // An item-less sale of a service through the accounting voucher entry.
    const auto sale = call("POST", "/api/voucher/universal",
                           {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", day + "16"},
                            {"voucher_type", "Sales"}, {"vch_no", ""},
                            {"debit_ledger_id", std::to_string(ledgerId("Local Traders"))},
                            {"credit_ledger_id", std::to_string(ledgerId("Service Income"))},
                            {"amount", 1000}, {"taxable_amount", 1000}, {"narration", ""},
                            {"bill_references", json::array()}, {"is_optional", false}, {"is_post_dated", false}});
    // The item-less 1,000 sale carries the service ledger's 18 %, 90 + 90 for the local registered
    // buyer, and must reach b2b like an invoice.
    EXPECT_EQ(sale["success"], true) << sale.dump();
    // September, outside August's return but inside the year of GSTR-9.
    invoice("Sales", "Local Traders", "2024-09-02", json::array({goods("Panel", 1, 1000, 18)}), 1180);
  }

  json report(const std::string& from, const std::string& to) {
    // The returns screen's report, in the success and data envelope, unlike file(), which returns
    // the bare portal JSON.
    return call("POST", "/api/reports/gst", {{"company_id", 1}, {"from_date", from}, {"to_date", to}});
  }

  httplib::Result fileCall(const json& body, const httplib::Headers* headers = nullptr) {
    // Sends the body straight through the client rather than call(), so a file answer's status,
    // headers and raw body can be checked; headers default to company 1's admin.
    return server_->client().Post("/api/reports/gst/json", headers ? *headers : admin_, body.dump(),
                                  "application/json");
  }
  json file(const std::string& type, const std::string& from, const std::string& to) {
    // Parses the body after checking for a 200; the expected name is
    // GST_Return_<type>_<mmyyyy>.json from to_date, or for GSTR9 "03" and the year after
    // from_date's, so "2024-04-01" gives "032025".
    const auto result = fileCall({{"type", type}, {"from_date", from}, {"to_date", to}});
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    if (!result) return nullptr;
    EXPECT_EQ(result->get_header_value("Content-Disposition"),
              "attachment; filename=\"GST_Return_" + type + "_" +
                  (type == "GSTR9" ? "03" + std::to_string(std::stoi(from.substr(0, 4)) + 1) : to.substr(5, 2) + to.substr(0, 4)) +
                  ".json\"");
    return json::parse(result->body);
  }

  // The month's credit (Cr positive) posted to a ledger, from its statement.
  double postedCredit(const std::string& ledger, const std::string& from, const std::string& to) {
    // Reads the ledger's statement for the range; the Opening Balance line is skipped so only the
    // range's movements count, credit minus debit.
    const auto statement = call("POST", "/api/reports/ledger",
                                {{"company_id", 1}, {"party_name", ledger}, {"ledger_id", nullptr},
                                 {"from_date", from}, {"to_date", to}});
    EXPECT_EQ(statement["success"], true) << statement.dump();
    double credit = 0;
    for (const auto& line : statement["data"]) {
      if (line.value("particulars", "") == "Opening Balance") continue;
      credit += line.value("cr", 0.0) - line.value("dr", 0.0);
    }
    return credit;
  }
};

// One August of books through the returns screen: documents on each side, signed figures for
// credit notes, and the HSN summary.
TEST_F(Gst, ReportListsEachSideWithSignedFiguresAndTheHsnSummary) {
  enterBooks();
  const auto answer = report("2024-08-01", "2024-08-31");
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& data = answer["data"];
  EXPECT_EQ(data["home_state"], "23");
  EXPECT_EQ(data["company_gstin"], kCompanyGstin);

  // Seven sales (the cancelled one left out, the accounting sale in) and two
  // credit notes.
  const auto& outward = data["gstr1"];
  // Seven August sales (the 2nd, 3rd, 5th, 6th, 7th, 8th and the accounting sale) plus two credit
  // notes; the cancelled sale and the invoices outside August do not count.
  ASSERT_EQ(outward.size(), 9u) << outward.dump();
  double total = 0, taxable = 0, igst = 0, cgst = 0;
  for (const auto& doc : outward) {
    total += doc["total_amount"].get<double>();
    taxable += doc["taxable_amount"].get<double>();
    igst += doc["igst"].get<double>();
    cgst += doc["cgst"].get<double>();
    // Each document's unique_id is "VCH-" followed by its voucher id.
    EXPECT_EQ(doc["unique_id"], "VCH-" + std::to_string(doc["voucher_id"].get<std::int64_t>()));
  }
  EXPECT_NEAR(total, 11800 + 5900 + 150096 + 100000 + 2000 + 2660 + 1180 - 1180 - 590, 1e-6);
  EXPECT_NEAR(taxable, 10000 + 5000 + 127200 + 84745.76 + 2000 + 2300 + 1000 - 1000 - 500, 1e-6);
  // IGST: 900 on the other-state registered buyer, 22,896 and 15,254.24 on the two unregistered
  // interstate sales; the export carries none.
  EXPECT_NEAR(igst, 900 + 22896 + 15254.24, 1e-6);
  // CGST: 900 on the local invoice, 180 on the counter sale, 90 on the accounting sale, less 90
  // and 45 on the two notes.
  EXPECT_NEAR(cgst, 900 + 180 + 90 - 90 - 45, 1e-6);

  // Finds the first document of a party and base type; a miss adds a failure and returns an empty
  // object so the test carries on.
  const auto find = [&](const json& list, const std::string& party, const std::string& base) {
    for (const auto& doc : list) {
      if (doc["party_name"] == party && doc["base_type"] == base) return doc;
    }
    ADD_FAILURE() << party << " " << base;
    return json::object();
  };
  const auto export_doc = find(outward, "Dubai Importer", "Sales");
  EXPECT_EQ(export_doc["supply_type"], "EXPORT");
  EXPECT_EQ(export_doc["place_of_supply"], "96");
  EXPECT_EQ(export_doc["country"], "UAE");
  const auto karnataka = find(outward, "Karnataka Buyer", "Sales");
  EXPECT_EQ(karnataka["supply_type"], "B2B");
  EXPECT_EQ(karnataka["gst_number"], kKarnatakaGstin);
  EXPECT_EQ(karnataka["place_of_supply"], "29");
  EXPECT_EQ(karnataka["items"][0]["hsn_code"], "85371000");
  EXPECT_EQ(karnataka["items"][0]["tax_percent"], 18.0);
  EXPECT_EQ(karnataka["items"][0]["igst"], 900.0);
  const auto note = find(outward, "Counter Customer", "Credit Note");
  EXPECT_EQ(note["vch_type"], "Credit Note");
  EXPECT_EQ(note["total_amount"], -590.0);
  EXPECT_EQ(note["items"][0]["total"], -500.0);
  EXPECT_EQ(note["supply_type"], "B2C");
  const auto counter = find(outward, "Counter Customer", "Sales");
  EXPECT_EQ(counter["items"][1]["taxability"], "Nil Rate");
  EXPECT_EQ(find(outward, "Local Traders", "Sales")["eway_bill_no"], "331000123456");

  const auto& inward = data["gstr2"];
  ASSERT_EQ(inward.size(), 2u) << inward.dump();
  const auto bought = find(inward, "MP Supplier", "Purchase");
  EXPECT_EQ(bought["supplier_invoice_no"], "MPS/778");
  // is_rcm is 0 for the normal purchase and 1 for the transporter's, on the document and on its
  // line.
  EXPECT_EQ(bought["is_rcm"], 0);
  EXPECT_EQ(bought["cgst"], 1080.0);
  const auto rcm = find(inward, "Transporter", "Purchase");
  EXPECT_EQ(rcm["is_rcm"], 1);
  EXPECT_EQ(rcm["items"][0]["is_rcm"], 1);
  EXPECT_EQ(rcm["total_amount"], 2000.0);
  EXPECT_EQ(rcm["cgst"], 50.0);
  // No supplier's bill was entered: our own number is not put in its place.
  EXPECT_EQ(rcm["supplier_invoice_no"], "");
  EXPECT_EQ(rcm["supplier_invoice_date"], "");

  // HSN: the panels at 18 % net of the returns, the panels exported at 0 %,
  // the manuals, and the service.
  std::map<std::string, json> hsn;  // by "code@rate"
  // Rows keyed by code and the rate's JSON text, so 18 reads as "18.0" and the lookups below use
  // that form.
  for (const auto& row : data["hsn_summary"]) {
    hsn[row["hsn_code"].get<std::string>() + "@" + row["gst_rate"].dump()] = row;
  }
  // Four rows: panels at 18 %, panels exported at 0 %, manuals at 0 %, and the 998314 service at
  // 18 %.
  ASSERT_EQ(hsn.size(), 4u) << data["hsn_summary"].dump();
  const auto& panels = hsn["85371000@18.0"];
  // Sold 10 + 5 + 1 + 1 + 2, less one panel on each credit note; the July and September panels lie
  // outside the month.
  EXPECT_EQ(panels["qty"], 10 + 5 + 1 + 1 + 2 - 1 - 1);
  EXPECT_NEAR(panels["taxable_value"].get<double>(), 10000 + 5000 + 127200 + 84745.76 + 2000 - 1000 - 500, 1e-6);
  EXPECT_EQ(panels["uqc"], "NOS");
  EXPECT_EQ(hsn["85371000@0.0"]["taxable_value"], 2000.0);
  EXPECT_EQ(hsn["49011010@0.0"]["taxable_value"], 300.0);
  EXPECT_EQ(hsn["998314@18.0"]["uqc"], "NA");
  // 1,000 of service plus 180 of tax.
  EXPECT_EQ(hsn["998314@18.0"]["total_value"], 1180.0);

  // The hub filter: every voucher was saved in hub 1.
  const auto other_hub = call("POST", "/api/reports/gst",
                              {{"company_id", 1}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}, {"hub_id", "ALL"}});
  // All hubs give the same nine documents, since every document was saved in hub 1.
  EXPECT_EQ(other_hub["data"]["gstr1"].size(), 9u);
}

// Builds August's GSTR-1, checks its form, then each section's figures, and finally its output tax
// against the output tax ledgers.
TEST_F(Gst, Gstr1FileSectionsAgreeWithTheBooksAndKeepThePortalFormat) {
  enterBooks();
  const auto august = file("GSTR1", "2024-08-01", "2024-08-31");
  Gstr1FormatChecker checker;
  EXPECT_EQ(checker.check(august), std::vector<std::string>{}) << august.dump(1);
  EXPECT_EQ(august["gstin"], kCompanyGstin);
  EXPECT_EQ(august["fp"], "082024");

  // b2b: the local buyer's invoice and accounting sale, the Karnataka invoice.
  ASSERT_EQ(august["b2b"].size(), 2u);
  // The local registered buyer's group holds two documents, the panel invoice and the item-less
  // accounting sale.
  EXPECT_EQ(august["b2b"][0]["ctin"], kLocalGstin);
  EXPECT_EQ(august["b2b"][0]["inv"].size(), 2u);
  EXPECT_EQ(august["b2b"][1]["inv"][0]["pos"], "29");
  EXPECT_EQ(august["b2b"][1]["inv"][0]["val"], 5900.0);
  EXPECT_EQ(august["b2b"][1]["inv"][0]["itms"][0]["num"], 1801);
  // Taxable 10,000 + 1,000 from the local buyer and 5,000 from the other-state buyer; CGST 900 +
  // 90 from the local buyer only.
  EXPECT_EQ(sectionSum(august, "b2b", "inv", "txval"), 16000.0);
  EXPECT_EQ(sectionSum(august, "b2b", "inv", "camt"), 990.0);
  // From August 2024 an interstate B2C invoice above 1,00,000 is large; at
  // 1,00,000 exactly it is small.
  ASSERT_EQ(august["b2cl"].size(), 1u);
  // Place of supply of the unregistered interstate buyer, whose August invoice is the month's only
  // large one.
  EXPECT_EQ(august["b2cl"][0]["pos"], "24");
  EXPECT_EQ(august["b2cl"][0]["inv"][0]["val"], 150096.0);
  EXPECT_EQ(sectionSum(august, "b2cl", "inv", "iamt"), 22896.0);
  std::map<std::string, json> b2cs;
  // Rows keyed by supply type and place of supply joined, as "INTER24".
  for (const auto& row : august["b2cs"]) b2cs[row["sply_ty"].get<std::string>() + row["pos"].get<std::string>()] = row;
  ASSERT_EQ(b2cs.size(), 2u) << august["b2cs"].dump();
  EXPECT_EQ(b2cs["INTER24"]["txval"], 84745.76);
  EXPECT_EQ(b2cs["INTER24"]["iamt"], 15254.24);
  EXPECT_EQ(b2cs["INTRA23"]["txval"], 1500.0);  // 2,000 sold less 500 returned
  // 180 on the counter sale less 45 on its credit note; the unregistered note nets into b2cs,
  // which is why no cdnur section appears.
  EXPECT_EQ(b2cs["INTRA23"]["camt"], 135.0);
  ASSERT_EQ(august["exp"].size(), 1u);
  EXPECT_EQ(august["exp"][0]["exp_typ"], "WOPAY");
  EXPECT_EQ(august["exp"][0]["inv"][0]["itms"][0]["txval"], 2000.0);
  // The registered buyer's credit note, written positive.
  ASSERT_EQ(august["cdnr"].size(), 1u);
  // Note type C; the value is written positive and is subtracted when the tax is summed below.
  EXPECT_EQ(august["cdnr"][0]["nt"][0]["ntty"], "C");
  EXPECT_EQ(august["cdnr"][0]["nt"][0]["val"], 1180.0);
  EXPECT_EQ(sectionSum(august, "cdnr", "nt", "samt"), 90.0);
  EXPECT_FALSE(august.contains("cdnur"));
  // Only the intrastate unregistered row carries the 300 of manuals; the other three nil rows
  // stand at zero.
  for (const auto& row : august["nil"]["inv"]) {
    EXPECT_EQ(row["nil_amt"], row["sply_ty"] == "INTRAB2C" ? 300.0 : 0.0) << row.dump();
  }
  ASSERT_TRUE(august["hsn"].contains("data"));
  EXPECT_EQ(august["hsn"]["data"].size(), 4u);
  // The first summary list: eight sales numbers in August counting the accounting sale, one
  // cancelled, seven net.
  const auto& sales_docs = august["doc_issue"]["doc_det"][0];
  EXPECT_EQ(sales_docs["doc_num"], 1);
  EXPECT_EQ(sales_docs["docs"][0]["totnum"], 8);
  EXPECT_EQ(sales_docs["docs"][0]["cancel"], 1);
  EXPECT_EQ(sales_docs["docs"][0]["net_issue"], 7);
  // The second list counts two documents, as many as the month's credit notes.
  EXPECT_EQ(august["doc_issue"]["doc_det"][1]["docs"][0]["totnum"], 2);

  // Output tax of the return, plus the reverse charge we owe on the
  // transport, is what the output tax ledgers were credited in the month.
  const auto summed = [&](const std::string& key) {
    // Output tax of the file: b2b, b2cl and exp invoices plus b2cs rows, less cdnr notes; for CGST
    // 990 + 135 − 90 = 1,035, and the reverse charge's 50 brings it to the ledger's 1,085.
    double sum = sectionSum(august, "b2b", "inv", key) + sectionSum(august, "b2cl", "inv", key) +
                 sectionSum(august, "exp", "inv", key) - sectionSum(august, "cdnr", "nt", key);
    for (const auto& row : august["b2cs"]) sum += row.value(key, 0.0);
    return sum;
  };
  // The reverse charge owed on the transport sits in GSTR-3B only; the output tax ledgers carry it
  // too, so it is added to GSTR-1's sums.
  const auto gstr3b = file("GSTR3B", "2024-08-01", "2024-08-31");
  const auto& reverse = gstr3b["sup_details"]["isup_rev"];
  EXPECT_NEAR(summed("iamt") + reverse["iamt"].get<double>(), postedCredit("Output IGST", "2024-08-01", "2024-08-31"), 1e-6);
  EXPECT_NEAR(summed("camt") + reverse["camt"].get<double>(), postedCredit("Output CGST", "2024-08-01", "2024-08-31"), 1e-6);
  EXPECT_NEAR(summed("samt") + reverse["samt"].get<double>(), postedCredit("Output SGST", "2024-08-01", "2024-08-31"), 1e-6);
  EXPECT_NEAR(summed("camt"), 1035.0, 1e-6);

  // July: the same 1,50,096 interstate B2C invoice was still small.
  const auto july = file("GSTR1", "2024-07-01", "2024-07-31");
  // July also passes the checker; its large invoice sits in b2cs at 1,27,200 taxable, and no nil
  // section appears since no nil-rated supply falls in July.
  EXPECT_EQ(checker.check(july), std::vector<std::string>{}) << july.dump(1);
  EXPECT_FALSE(july.contains("b2cl"));
  EXPECT_EQ(july["b2cs"][0]["txval"], 127200.0);
  EXPECT_FALSE(july.contains("nil"));

  // IFF: only the registered buyers' invoices and notes.
  const auto iff = file("IFF", "2024-08-01", "2024-08-31");
  // IFF must pass the same checker, holding only the header keys and the two registered-buyer
  // sections.
  EXPECT_EQ(checker.check(iff), std::vector<std::string>{});
  std::set<std::string> sections;
  for (const auto& [key, _] : iff.items()) sections.insert(key);
  EXPECT_EQ(sections, (std::set<std::string>{"gstin", "fp", "version", "hash", "b2b", "cdnr"}));
}

// One May sale to a registered buyer and one to an unregistered buyer give split HSN lists and no
// combined "data" list.
TEST_F(Gst, HsnIsSplitByRecipientFromTheMay2025Period) {
  invoice("Sales", "Local Traders", "2025-05-10", json::array({goods("Panel", 3, 1000, 18)}), 3540);
  invoice("Sales", "Counter Customer", "2025-05-11", json::array({goods("Panel", 1, 1000, 18)}), 1180);
  const auto may = file("GSTR1", "2025-05-01", "2025-05-31");
  Gstr1FormatChecker checker;
  EXPECT_EQ(checker.check(may), std::vector<std::string>{}) << may.dump(1);
  ASSERT_TRUE(may.contains("hsn"));
  EXPECT_FALSE(may["hsn"].contains("data"));
  EXPECT_EQ(may["hsn"]["hsn_b2b"][0]["qty"], 3.0);
  EXPECT_EQ(may["hsn"]["hsn_b2c"][0]["txval"], 1000.0);
}

// Checks August's GSTR-3B tables, the report's own set-off for the same month, and the year's
// GSTR-9 built from the same books.
TEST_F(Gst, Gstr3bAndGstr9CarryTheMonthsFigures) {
  enterBooks();
  const auto r = file("GSTR3B", "2024-08-01", "2024-08-31");
  EXPECT_EQ(r["ret_period"], "082024");
  const auto& a = r["sup_details"]["osup_det"];
  // Taxed outward supplies: the b2b, b2cl and b2cs values and the accounting sale, less the two
  // notes; the 2,000 export and 300 of manuals go to their own rows.
  EXPECT_NEAR(a["txval"].get<double>(), 10000 + 5000 + 127200 + 84745.76 + 2000 + 1000 - 1000 - 500, 1e-6);
  // 900 + 22,896 + 15,254.24 of IGST, none of it reduced by a note.
  EXPECT_NEAR(a["iamt"].get<double>(), 39050.24, 1e-6);
  EXPECT_EQ(a["camt"], 1035.0);
  EXPECT_EQ(a["samt"], 1035.0);
  EXPECT_EQ(r["sup_details"]["osup_zero"]["txval"], 2000.0);
  EXPECT_EQ(r["sup_details"]["osup_nil_exmp"]["txval"], 300.0);
  // Inward supplies under reverse charge: the transport's 2,000 and its 50 + 50.
  const auto& d = r["sup_details"]["isup_rev"];
  EXPECT_EQ(d["txval"], 2000.0);
  EXPECT_EQ(d["camt"], 50.0);
  EXPECT_EQ(d["samt"], 50.0);
  const auto& available = r["itc_elg"]["itc_avl"];
  // Five credit rows in a fixed order; the reverse-charge credit sits in the third, ISRC, and the
  // purchase's 1,080 in the last, OTH.
  ASSERT_EQ(available.size(), 5u);
  std::vector<std::string> order;
  for (const auto& row : available) order.push_back(row["ty"]);
  EXPECT_EQ(order, (std::vector<std::string>{"IMPG", "IMPS", "ISRC", "ISD", "OTH"}));
  EXPECT_EQ(available[2]["camt"], 50.0);
  EXPECT_EQ(available[4]["camt"], 1080.0);
  EXPECT_EQ(available[4]["iamt"], 0.0);
  // Net SGST credit: 1,080 from the purchase plus 50 from the reverse charge.
  EXPECT_EQ(r["itc_elg"]["itc_net"]["samt"], 1130.0);
  // Only the unregistered interstate buyer's two August sales count, 1,27,200 + 84,745.76, under
  // its place of supply.
  ASSERT_EQ(r["inter_sup"]["unreg_details"].size(), 1u);
  EXPECT_EQ(r["inter_sup"]["unreg_details"][0]["pos"], "24");
  EXPECT_NEAR(r["inter_sup"]["unreg_details"][0]["txval"].get<double>(), 127200 + 84745.76, 1e-6);

  // The report's set-off of the same month: CGST and SGST owe 1,085 each
  // against 1,130 of credit; the 45 left of each pays IGST, which has no
  // credit of its own.
  const auto set_off = report("2024-08-01", "2024-08-31")["data"]["gstr3b"];
  // 1,035 of output CGST plus the 50 owed under reverse charge.
  EXPECT_EQ(set_off["liability"]["cgst"], 1085.0);
  EXPECT_NEAR(set_off["liability"]["igst"].get<double>(), 39050.24, 1e-6);
  EXPECT_EQ(set_off["credit"]["sgst"], r["itc_elg"]["itc_net"]["samt"]);
  EXPECT_EQ(set_off["credit_used"]["cgst"]["cgst"], 1085.0);
  EXPECT_EQ(set_off["credit_used"]["cgst"]["igst"], 45.0);
  EXPECT_EQ(set_off["credit_used"]["sgst"]["igst"], 45.0);
  EXPECT_EQ(set_off["cash"]["cgst"], 0.0);
  EXPECT_EQ(set_off["cash"]["sgst"], 0.0);
  // IGST is paid in cash less the 45 + 45 of CGST and SGST credit used against it.
  EXPECT_NEAR(set_off["cash"]["igst"].get<double>(), 39050.24 - 90, 1e-6);

  const auto annual = file("GSTR9", "2024-04-01", "2025-03-31");
  // The annual file's period is March of the year after from_date.
  EXPECT_EQ(annual["fp"], "032025");
  // Registered buyers over the year: 10,000 + 5,000 + the 1,000 accounting sale in August, and the
  // 1,000 September invoice.
  EXPECT_EQ(annual["table4"]["b2b"]["txval"], 10000 + 5000 + 1000 + 1000.0);  // September's invoice too
  // The two August notes, 1,000 + 500.
  EXPECT_EQ(annual["table4"]["cr_nt"]["txval"], 1500.0);
  EXPECT_EQ(annual["table4"]["rchrg"]["camt"], 50.0);
  EXPECT_EQ(annual["table5"]["zero_rtd"]["txval"], 2000.0);
  EXPECT_EQ(annual["table5"]["nil"]["txval"], 300.0);
  EXPECT_EQ(annual["table6"]["supp_non_rchrg"][0]["camt"], 1080.0);
  EXPECT_EQ(annual["table6"]["supp_rchrg_unreg"][0]["camt"], 50.0);
  // IGST owed over the year: the July and August large interstate sales at 22,896 each, plus
  // 15,254.24 and 900; with no IGST credit, all of it is paid in cash.
  EXPECT_NEAR(annual["table9"]["iamt"]["txpyble"].get<double>(), 22896 * 2 + 15254.24 + 900, 1e-6);
  EXPECT_NEAR(annual["table9"]["iamt"]["txpaid_cash"].get<double>(), 22896 * 2 + 15254.24 + 900, 1e-6);
  EXPECT_FALSE(annual["table17"]["items"].empty());
  EXPECT_EQ(annual["table18"]["items"].size(), 2u);
}

// A month with IGST credit from a purchase out of the state and CGST and
// SGST owed on a local sale: the IGST credit pays them, so nothing is left
// to pay in cash. The supplier's bill is listed by its own number and date.
TEST_F(Gst, Gstr3bSetsIgstCreditOffAgainstCgstAndSgst) {
  // A registered supplier in another state, so its purchase brings IGST credit only.
  createLedger({{"ledger_name", "Karnataka Supplier"}, {"group_name", "Sundry Creditors"}, {"state", "Karnataka"},
                {"gstin", kKarnatakaGstin}, {"registration_type", "Regular"}});
  // 10 × 2,000 + 18 % IGST 3,600 = 23,600, with the supplier's own bill number and date; the
  // returned number is the company's own and must differ from the supplier's.
  const auto ours = invoice("Purchase", "Karnataka Supplier", "2024-08-12",
                            json::array({goods("Panel", 10, 2000, 18)}), 23600,
                            {{"supplier_invoice_no", "ST/1123"}, {"vendor_bill_no", "ST/1123"},
                             {"vendor_bill_date", "2024-08-10"}});
  // 5 × 940 = 4,700 with 423 + 423 of CGST and SGST, 5,546.
  invoice("Sales", "Local Traders", "2024-08-20", json::array({goods("Panel", 5, 940, 18)}), 5546);

  const auto answer = report("2024-08-01", "2024-08-31");
  ASSERT_EQ(answer["success"], true) << answer.dump();
  const auto& bought = answer["data"]["gstr2"];
  ASSERT_EQ(bought.size(), 1u) << bought.dump();
  EXPECT_EQ(bought[0]["supplier_invoice_no"], "ST/1123");
  EXPECT_EQ(bought[0]["supplier_invoice_date"], "2024-08-10");
  EXPECT_EQ(bought[0]["vch_no"], ours);
  EXPECT_NE(ours, "ST/1123");

  const auto& r = answer["data"]["gstr3b"];
  // Only CGST and SGST are owed, 423 each.
  EXPECT_EQ(r["liability"], json({{"igst", 0.0}, {"cgst", 423.0}, {"sgst", 423.0}, {"cess", 0.0}}));
  EXPECT_EQ(r["credit"], json({{"igst", 3600.0}, {"cgst", 0.0}, {"sgst", 0.0}, {"cess", 0.0}}));
  // The IGST credit pays both, 846 of its 3,600, leaving 2,754 and nothing to pay in cash.
  EXPECT_EQ(r["credit_used"]["igst"], json({{"igst", 0.0}, {"cgst", 423.0}, {"sgst", 423.0}}));
  EXPECT_EQ(r["cash"], json({{"igst", 0.0}, {"cgst", 0.0}, {"sgst", 0.0}, {"cess", 0.0}}));
  EXPECT_EQ(r["credit_left"]["igst"], 2754.0);

  // The return file keeps its own tables: the tax owed and the credit as they are.
  const auto filed = file("GSTR3B", "2024-08-01", "2024-08-31");
  // The return file keeps the tax owed and the whole credit; the set-off appears only in the
  // report.
  EXPECT_EQ(filed["sup_details"]["osup_det"]["camt"], 423.0);
  EXPECT_EQ(filed["itc_elg"]["itc_net"]["iamt"], 3600.0);
}

// A service on a ledger line is reported under the ledger's SAC, in "NA"
// and without a quantity; the goods beside it keep their HSN and unit.
TEST_F(Gst, ServiceLedgerLinesCarryTheirSacInTheHsnSummary) {
  // A service ledger with a SAC code, used as an invoice line beside goods.
  createLedger({{"ledger_name", "Packing Charges"}, {"group_name", "Indirect Incomes"}, {"gst_rate", 18},
                {"hsn_code", "998540"}, {"type_of_supply", "Services"}});
  const json packing = {{"item_name", "Packing Charges"}, {"qty", 1}, {"unit", "L/S"}, {"rate", 500},
                        {"tax_percent", 18}, {"total", 500}};
  // 2 × 1,000 of panels and 500 of packing, both at 18 %: 2,000 + 360 + 500 + 90 = 2,950.
  invoice("Sales", "Local Traders", "2025-08-05", json::array({goods("Panel", 2, 1000, 18), packing}), 2950);
  const auto august = file("GSTR1", "2025-08-01", "2025-08-31");
  Gstr1FormatChecker checker;
  EXPECT_EQ(checker.check(august), std::vector<std::string>{}) << august.dump(1);
  // The buyer is registered and the period falls after the HSN lists were split, so both rows sit
  // in hsn_b2b.
  const auto& rows = august["hsn"]["hsn_b2b"];
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  EXPECT_EQ(rows[0]["hsn_sc"], "85371000");
  EXPECT_EQ(rows[0]["uqc"], "NOS");
  EXPECT_EQ(rows[0]["qty"], 2.0);
  EXPECT_EQ(rows[1]["hsn_sc"], "998540");
  EXPECT_EQ(rows[1]["desc"], "Packing Charges");
  EXPECT_EQ(rows[1]["uqc"], "NA");
  EXPECT_EQ(rows[1]["qty"], 0.0);
  EXPECT_EQ(rows[1]["txval"], 500.0);
  // 9 % of the 500 of packing.
  EXPECT_EQ(rows[1]["camt"], 45.0);
  // The returns screen's summary names the same code.
  const auto listed = report("2025-08-01", "2025-08-31")["data"]["hsn_summary"];
  std::set<std::string> codes;
  for (const auto& row : listed) codes.insert(row["hsn_code"]);
  EXPECT_EQ(codes, (std::set<std::string>{"85371000", "998540"}));
}

// Items and service ledgers of a registered company carry a code; one
// without GST, or of another taxability, does not need one.
TEST_F(Gst, TaxableMastersNeedAValidHsnOrSacCode) {
  // The reason sentence that closes every refusal of an item; the ledger one follows.
  const std::string why = ". A taxable item of a GST-registered company needs its code (digits only, at least 4) for "
                          "its invoices and GST returns.";
  const std::string why_ledger = ". A taxable ledger of a GST-registered company needs its code (digits only, at "
                                 "least 4) for its invoices and GST returns.";
  // (path, record, message; empty when saved)
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}},
       "The HSN/SAC code of item 'Loose Bolts' is missing" + why},
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", "  "}},
       "The HSN/SAC code of item 'Loose Bolts' is missing" + why},
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", "731"}},
       "The HSN/SAC code of item 'Loose Bolts' has 3 digits; it needs at least 4" + why},
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", "7318 15"}},
       "The HSN/SAC code of item 'Loose Bolts' must hold digits only" + why},
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", "73181"}},
       "The HSN/SAC code of item 'Loose Bolts' has 5 digits; HSN and SAC codes have 4, 6 or 8 digits" + why},
      {"/api/items", {{"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", "7318"}}, ""},
      {"/api/items", {{"item_name", "Fresh Milk"}, {"gst_rate", 0}, {"taxability_type", "Exempt"}}, ""},
      {"/api/items", {{"item_name", "Scrap"}, {"gst_rate", 18}, {"gst_applicability", "Not Applicable"}}, ""},
      {"/api/ledgers", {{"ledger_name", "Freight Outward"}, {"group_name", "Indirect Incomes"}, {"gst_rate", 18}},
       "The HSN/SAC code of ledger 'Freight Outward' is missing" + why_ledger},
      {"/api/ledgers",
       {{"ledger_name", "Freight Outward"}, {"group_name", "Indirect Incomes"}, {"gst_rate", 18}, {"hsn_code", "9965"}},
       ""},
      // A ledger without a rate is no taxed service (parties, banks, heads).
      {"/api/ledgers", {{"ledger_name", "Rent Paid"}, {"group_name", "Indirect Expenses"}}, ""},
      {"/api/ledgers", {{"ledger_name", "Insurance"}, {"group_name", "Indirect Expenses"}, {"gst_rate", 18},
                        {"taxability_type", "Exempt"}}, ""},
  };
  // Cases run in order against company 1; only the "7318" item is saved under that name, and the
  // PUT below relies on it.
  for (const auto& [path, record, message] : cases) {
    json body = record;
    body["company_id"] = 1;
    // Ledger bodies without a taxability are sent as Taxable, so they are judged as taxed services
    // unless the case says otherwise.
    if (path == "/api/ledgers" && !body.contains("taxability_type")) body["taxability_type"] = "Taxable";
    const auto answer = call("POST", path, body);
    EXPECT_EQ(answer["success"], message.empty()) << body.dump() << answer.dump();
    if (!message.empty()) EXPECT_EQ(answer["message"], message) << body.dump();
  }
  // Altering the item is held to the same rule.
  const auto item_id = named(list("/api/items/all/1"), "item_name", "Loose Bolts")["item_id"].get<std::int64_t>();
  // Clearing the saved item's code is refused, and the stored code stays "7318".
  const auto altered = call("PUT", "/api/items/" + std::to_string(item_id),
                            {{"company_id", 1}, {"item_name", "Loose Bolts"}, {"gst_rate", 18}, {"hsn_code", ""}});
  EXPECT_EQ(altered["success"], false);
  EXPECT_EQ(named(list("/api/items/all/1"), "item_name", "Loose Bolts")["hsn_code"], "7318");

  // A company without a GSTIN is not registered: GST codes are not asked for.
  const auto other = createCompany("No Gstin Stores", "ravi", "secret-2");
  // A second company without a GSTIN, with its own login; the same item without a code is saved
  // there.
  const auto headers = bearer(loginToken(other.id, "ravi", "secret-2"));
  const auto saved = call("POST", "/api/items", {{"company_id", other.id}, {"item_name", "Loose Bolts"}, {"gst_rate", 18}},
                          &headers);
  EXPECT_EQ(saved["success"], true) << saved.dump();
}

// Outward documents carry numbers of the tax invoice's form, once a
// financial year across the invoice series; the numbering rules of outward
// voucher types cannot write other numbers.
TEST_F(Gst, TaxInvoiceNumbersKeepTheirFormAndAreUniqueInTheYear) {
  // A child type of Sales with automatic numbers carrying a prefix and suffix; its numbers share
  // the Sales series for the uniqueness rule.
  const auto created = call("POST", "/api/voucher-types",
                            {{"company_id", 1}, {"name", "Cash Sales"}, {"parent_type", "Sales"},
                             {"numbering_method", "Automatic (Manual Override)"},
                             {"numbering_rules", json::array({{{"applicable_from", "2025-04-01"}, {"starting_number", 1},
                                                               {"prefix", "CS/"}, {"suffix", "/25-26"}}})}});
  ASSERT_EQ(created["success"], true) << created.dump();

  // The ending of every refusal of a number out of form.
  const std::string form = ": that is the form GST requires of a tax invoice or note number. Nothing was saved.";
  // (type, number, date, message; empty when saved)
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
      {"Sales", "CS 0801", "2025-08-01",
       "The number \"CS 0801\" holds a space; it may have only letters, digits, \"-\" and \"/\"" + form},
      {"Sales", "CS/2526/AUG/00002", "2025-08-02",
       "The number \"CS/2526/AUG/00002\" has 17 characters; it may have at most 16" + form},
      {"Credit Note", "CN#1", "2025-08-02",
       "The number \"CN#1\" holds the character '#'; it may have only letters, digits, \"-\" and \"/\"" + form},
      {"Sales", "CS/2526/AUG/0002", "2025-08-02", ""},
      {"Cash Sales", "cs/2526/aug/0002", "2025-09-10",
       "The number cs/2526/aug/0002 is already used by a Sales voucher in the financial year 2025-26: a tax invoice "
       "number must be unique in its financial year. Nothing was saved."},
      // A credit note has its own series; the next financial year starts afresh.
      {"Credit Note", "CS/2526/AUG/0002", "2025-08-20", ""},
      {"Cash Sales", "CS/2526/AUG/0002", "2026-04-02", ""},
      // The supplier's numbers are theirs.
      {"Purchase", "MPS 778 / long supplier bill", "2025-08-03", ""},
  };
  // Each case posts one panel of 1,000 at 18 %, 1,180 in all, to the supplier for purchases and
  // the unregistered local buyer otherwise; cases run in order, so the duplicate case needs the
  // "CS/2526/AUG/0002" sale saved before it.
  for (const auto& [type, number, date, message] : cases) {
    json body = {{"company_id", 1},  {"hub_id", 1},           {"vch_type", type},   {"vch_no", number},
                 {"party_name", type == "Purchase" ? "MP Supplier" : "Counter Customer"}, {"voucher_date", date},
                 {"total_amount", 1180}, {"items", json::array({goods("Panel", 1, 1000, 18)})}, {"narration", ""}};
    const auto answer = call("POST", "/api/vouchers/sales", body);
    EXPECT_EQ(answer["success"], message.empty()) << number << " " << answer.dump();
    if (!message.empty()) EXPECT_EQ(answer["message"], message) << number;
  }
  // The item-less sale of the accounting entry is a tax invoice too.
  const auto itemless = call("POST", "/api/voucher/universal",
                             {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", "2025-08-16"}, {"voucher_type", "Sales"},
                              {"vch_no", "SRV 1"}, {"debit_ledger_id", std::to_string(ledgerId("Local Traders"))},
                              {"credit_ledger_id", std::to_string(ledgerId("Service Income"))}, {"amount", 1000},
                              {"taxable_amount", 1000}, {"narration", ""}, {"bill_references", json::array()},
                              {"is_optional", false}, {"is_post_dated", false}});
  // The accounting entry's item-less sale is refused for the space with the same message as an
  // invoice.
  EXPECT_EQ(itemless["success"], false) << itemless.dump();
  EXPECT_EQ(itemless["message"], "The number \"SRV 1\" holds a space; it may have only letters, digits, \"-\" and \"/\"" + form);

  // Numbering rules of outward types (prefix, counter of at least three
  // digits, suffix).
  const auto rule = [](const std::string& prefix, const std::string& suffix) {
    // One rule from the start of the financial year, its counter starting at 1.
    return json::array({{{"applicable_from", "2025-04-01"}, {"starting_number", 1}, {"prefix", prefix}, {"suffix", suffix}}});
  };
  // (name, parent, method, rules, message; empty when saved)
  const std::vector<std::tuple<std::string, std::string, std::string, json, std::string>> types = {
      {"Counter Sales", "Sales", "Automatic", rule("CS/2526/AUGUS/", ""),
       "The numbering rule from 2025-04-01 of 'Counter Sales' cannot be used for tax invoice numbers: its numbers "
       "have 17 characters (prefix 14, number 3, suffix 0); an invoice number may have at most 16, so shorten the "
       "prefix or suffix."},
      {"Counter Sales", "Sales", "Automatic (Manual Override)", rule("CS ", "/25-26"),
       "The numbering rule from 2025-04-01 of 'Counter Sales' cannot be used for tax invoice numbers: its prefix "
       "\"CS \" holds a space; an invoice number may have only letters, digits, \"-\" and \"/\"."},
      {"Return Notes", "Credit Note", "Automatic", rule("CN_", ""),
       "The numbering rule from 2025-04-01 of 'Return Notes' cannot be used for tax invoice numbers: its prefix "
       "\"CN_\" holds the character '_'; an invoice number may have only letters, digits, \"-\" and \"/\"."},
      {"Counter Sales", "Sales", "Manual", rule("CS ", ""), ""},
      {"Supplier Bills", "Purchase", "Automatic", rule("PURCHASE BILL NO ", " OF 2025-26"), ""},
      {"Return Notes", "Credit Note", "Automatic", rule("CN/2526/AUGU/", ""), ""},
  };
  // Prefix, a counter of at least three digits and suffix: 14 + 3 + 0 = 17 is over 16, while 13 +
  // 3 = 16 passes; manual numbering and purchase types are not checked, and a name refused in one
  // case can be saved by a later one.
  for (const auto& [name, parent, method, rules, message] : types) {
    const auto answer = call("POST", "/api/voucher-types",
                             {{"company_id", 1}, {"name", name}, {"parent_type", parent}, {"numbering_method", method},
                              {"numbering_rules", rules}});
    EXPECT_EQ(answer["success"], message.empty()) << name << " " << answer.dump();
    if (!message.empty()) EXPECT_EQ(answer["message"], message) << name;
  }
  // Altering a type is held to the same rule.
  const auto cash_sales = named(list("/api/voucher-types/all/1"), "name", "Cash Sales");
  json altered = cash_sales;
  // A 16-character prefix plus the three-digit counter makes 19 characters, over the limit.
  altered["numbering_rules"] = rule("CASH/SALES/2025/", "");
  const auto refused = call("PUT", "/api/voucher-types/" + std::to_string(cash_sales["id"].get<std::int64_t>()), altered);
  EXPECT_EQ(refused["success"], false) << refused.dump();
  EXPECT_NE(refused["message"].get<std::string>().find("its numbers have 19 characters"), std::string::npos);
}

// Each line's rate must exist on the document's date: 40 % from 22
// September 2025.
TEST_F(Gst, RatesAreCheckedAgainstTheDocumentDate) {
  // An item and a service ledger at 40 %, the rate that exists only from its start date.
  createItem({{"item_name", "Cola"}, {"gst_rate", 40}, {"hsn_code", "22021010"}, {"uqc", "BTL-BOTTLES"}});
  createLedger({{"ledger_name", "Luxury Service"}, {"group_name", "Sales Accounts"}, {"gst_rate", 40},
                {"hsn_code", "999799"}});
  // 10 × 100 = 1,000 at 40 % makes the 1,400 every case sends; the 17 % line is sent with 1,170.
  const json cola = goods("Cola", 10, 100, 40);
  const json luxury = {{"item_name", "Luxury Service"}, {"qty", 1}, {"unit", "L/S"}, {"rate", 1000},
                       {"tax_percent", 40}, {"total", 1000}};
  // (line, date, message; empty when saved)
  const std::vector<std::tuple<json, std::string, std::string>> cases = {
      {cola, "2025-06-10",
       "Line 1 (Cola): the 40 % rate applies only from 22-09-2025, after this document's date 10-06-2025. Nothing was "
       "saved."},
      {cola, "2025-09-21",
       "Line 1 (Cola): the 40 % rate applies only from 22-09-2025, after this document's date 21-09-2025. Nothing was "
       "saved."},
      {luxury, "2025-06-10",
       "Line 1 (Luxury Service): the 40 % rate applies only from 22-09-2025, after this document's date 10-06-2025. "
       "Nothing was saved."},
      {goods("Panel", 1, 1000, 17), "2025-06-10",
       "Line 1 (Panel): 17 % is not a GST rate (the rates are 0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40 %). Nothing was "
       "saved."},
      {cola, "2025-09-22", ""},
      {luxury, "2025-10-01", ""},
  };
  // Dates before the 40 % start are refused with the document's date named; the start day itself
  // and a later date save.
  for (const auto& [line, date, message] : cases) {
    json body = {{"company_id", 1},  {"hub_id", 1},           {"vch_type", "Sales"},   {"vch_no", ""},
                 {"party_name", "Counter Customer"}, {"voucher_date", date}, {"total_amount", 1400},
                 {"items", json::array({line})}, {"narration", ""}};
    if (line["tax_percent"] == 17) body["total_amount"] = 1170;
    const auto answer = call("POST", "/api/vouchers/sales", body);
    EXPECT_EQ(answer["success"], message.empty()) << date << " " << answer.dump();
    if (!message.empty()) EXPECT_EQ(answer["message"], message) << date;
  }
  // The item-less sale at the ledger's rate.
  const auto itemless = [&](const std::string& date) {
    return call("POST", "/api/voucher/universal",
                {{"company_id", 1}, {"hub_id", 1}, {"voucher_date", date}, {"voucher_type", "Sales"}, {"vch_no", ""},
                 {"debit_ledger_id", std::to_string(ledgerId("Local Traders"))},
                 {"credit_ledger_id", std::to_string(ledgerId("Luxury Service"))}, {"amount", 1000},
                 {"taxable_amount", 1000}, {"narration", ""}, {"bill_references", json::array()},
                 {"is_optional", false}, {"is_post_dated", false}});
  };
  // The ledger's 40 % applies to the item-less sale too: refused before the start, saved after it.
  const auto early = itemless("2025-09-01");
  EXPECT_EQ(early["success"], false);
  EXPECT_EQ(early["message"], "The GST rate of ledger 'Luxury Service': the 40 % rate applies only from 22-09-2025, "
                              "after this document's date 01-09-2025. Nothing was saved.");
  EXPECT_EQ(itemless("2025-09-30")["success"], true);
  // Masters are not dated; a rate outside the law's list is refused there.
  const auto odd = call("POST", "/api/ledgers", {{"company_id", 1}, {"ledger_name", "Odd"}, {"group_name", "Sales Accounts"},
                                                 {"gst_rate", 15}, {"hsn_code", "9983"}});
  // Masters have no date, so the list of rates is the only check made there.
  EXPECT_EQ(odd["message"], "The GST rate must be one of 0, 0.1, 0.25, 3, 5, 12, 18, 28 or 40 percent.");

  // September's return carries the 40 % lines it was given, in form.
  const auto september = file("GSTR1", "2025-09-01", "2025-09-30");
  // The checker's date and period rules accept the 40 % rows saved in the start month.
  Gstr1FormatChecker checker;
  EXPECT_EQ(checker.check(september), std::vector<std::string>{}) << september.dump(1);
}

// A document saved before these rules (an item without a code, a number out
// of form, while the company had no GSTIN yet) keeps the month's GSTR-1 from
// being built; the refusal names each document and line to correct.
TEST_F(Gst, AReturnFileIsRefusedWithTheDocumentsToCorrect) {
  // Saves the company profile with the given GSTIN; while it is empty the company is unregistered,
  // and the code and number rules are not applied to what it saves.
  const auto profile = [&](const std::string& gstin) {
    const auto answer = call("POST", "/api/company",
                             {{"company_id", 1}, {"company_name", "Sharma Traders"}, {"books_begin_from", "2024-04-01"},
                              {"company_type", "Trading"}, {"state", "Madhya Pradesh"}, {"country", "India"},
                              {"gstin", gstin}, {"admin_username", ""}, {"admin_password", ""}});
    ASSERT_EQ(answer["success"], true) << answer.dump();
  };
  profile("");
  createItem({{"item_name", "Old Stock"}, {"gst_rate", 18}});
  // Saved while unregistered: a number with a space and an item without a code, 1,180 + 236 =
  // 1,416.
  invoice("Sales", "Counter Customer", "2025-08-04",
          json::array({goods("Panel", 1, 1000, 18), goods("Old Stock", 2, 100, 18)}), 1416, {{"vch_no", "OLD 1"}});
  // Registered again, with the earlier document still in the books and in August's return.
  profile(kCompanyGstin);
  invoice("Sales", "Local Traders", "2025-08-05", json::array({goods("Panel", 1, 1000, 18)}), 1180);

  const auto result = fileCall({{"type", "GSTR1"}, {"from_date", "2025-08-01"}, {"to_date", "2025-08-31"}});
  ASSERT_TRUE(result);
  // A refused file answers 400 with no attachment header; the message lists each document and line
  // to correct.
  EXPECT_EQ(result->status, 400);
  EXPECT_FALSE(result->has_header("Content-Disposition"));
  EXPECT_EQ(envelopeOf(result)["message"],
            "The GSTR1 file was not built: the portal would refuse it. Correct these first (give the items and ledgers "
            "their HSN/SAC code in their masters; renumber the documents):\n"
            "- Sales OLD 1 of 04-08-2025: the number holds a space; it may have only letters, digits, \"-\" and \"/\"\n"
            "- Sales OLD 1 of 04-08-2025, line 2 (Old Stock): the HSN/SAC code is missing");
  // GSTR-3B has no codes or numbers; July is untouched.
  EXPECT_EQ(fileCall({{"type", "GSTR3B"}, {"from_date", "2025-08-01"}, {"to_date", "2025-08-31"}})->status, 200);
  // GSTR-3B has no numbers or codes to refuse, and July holds none of the old documents.
  EXPECT_EQ(fileCall({{"type", "GSTR1"}, {"from_date", "2025-07-01"}, {"to_date", "2025-07-31"}})->status, 200);

  // Giving the item its code in the master mends the old line.
  const auto item_id = named(list("/api/items/all/1"), "item_name", "Old Stock")["item_id"].get<std::int64_t>();
  // The line reads the item's current master code, so giving the item a code clears that problem;
  // the number must be corrected on the document itself.
  const auto mended = call("PUT", "/api/items/" + std::to_string(item_id),
                           {{"company_id", 1}, {"item_name", "Old Stock"}, {"gst_rate", 18}, {"hsn_code", "73181500"}});
  ASSERT_EQ(mended["success"], true) << mended.dump();
  const auto still = envelopeOf(fileCall({{"type", "GSTR1"}, {"from_date", "2025-08-01"}, {"to_date", "2025-08-31"}}));
  EXPECT_EQ(still["message"],
            "The GSTR1 file was not built: the portal would refuse it. Correct these first (give the items and ledgers "
            "their HSN/SAC code in their masters; renumber the documents):\n"
            "- Sales OLD 1 of 04-08-2025: the number holds a space; it may have only letters, digits, \"-\" and \"/\"");
}

TEST_F(Gst, RefusalsAnswerTheEnvelopeAndNothingElse) {
  // (body, what the message names)
  const std::pair<json, std::string> cases[] = {
      {{{"type", "GSTR2"}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}}, "GSTR1, IFF, GSTR3B or GSTR9"},
      {{{"type", "GSTR1"}, {"from_date", "2024-13-01"}, {"to_date", "2024-08-31"}}, "from_date"},
      {{{"type", "GSTR1"}, {"from_date", "2024-08-01"}}, "both dates"},
      {{{"type", "GSTR3B"}, {"from_date", "2024-09-01"}, {"to_date", "2024-08-31"}}, "starts after it ends"},
  };
  // Each refusal must be a 4xx with no attachment, and an envelope whose message holds the listed
  // words.
  for (const auto& [body, words] : cases) {
    const auto result = fileCall(body);
    ASSERT_TRUE(result);
    EXPECT_GE(result->status, 400) << body.dump();
    EXPECT_LT(result->status, 500) << body.dump();
    EXPECT_FALSE(result->has_header("Content-Disposition")) << body.dump();
    const auto answer = envelopeOf(result);
    EXPECT_EQ(answer["success"], false);
    EXPECT_NE(answer["message"].get<std::string>().find(words), std::string::npos) << answer.dump();
  }
  // The report refuses a reversed range and an empty start date as well.
  EXPECT_EQ(report("2024-08-31", "2024-08-01")["success"], false);
  EXPECT_EQ(report("", "2024-08-01")["success"], false);

  // A company without a GSTIN has a report but no return file.
  const auto other = createCompany("No Gstin Stores", "ravi", "secret-2");
  // A second company without a GSTIN: its report works with an empty company GSTIN, while its
  // return file is refused.
  const auto headers = bearer(loginToken(other.id, "ravi", "secret-2"));
  const auto refused = fileCall({{"type", "GSTR1"}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}}, &headers);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  const auto answer = envelopeOf(refused);
  EXPECT_EQ(answer["success"], false);
  EXPECT_EQ(answer["message"], "Set the company's GSTIN in the company profile before building a return file.");
  const auto listed = call("POST", "/api/reports/gst",
                           {{"company_id", other.id}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}}, &headers);
  EXPECT_EQ(listed["success"], true) << listed.dump();
  EXPECT_EQ(listed["data"]["company_gstin"], "");
}

// A staff user needs the GstReports screen for both the report and the return file.
TEST_F(Gst, StaffNeedTheGstReportsScreen) {
  // (screens granted, allowed)
  const std::pair<json, bool> cases[] = {{json::array({"DaybookReport"}), false}, {json::array({"GstReports"}), true}};
  int n = 0;
  for (const auto& [screens, allowed] : cases) {
    // Each case makes a new staff user, staff1 then staff2, with add and edit rights and only the
    // listed screen.
    const std::string name = "staff" + std::to_string(++n);
    const auto created = call("POST", "/api/users",
                              {{"username", name}, {"password", "pw-1"}, {"role", "Staff"},
                               {"permissions", {{"canAdd", true}, {"canEdit", true}, {"screens", screens}}}});
    ASSERT_EQ(created["success"], true) << created.dump();
    const auto headers = bearer(loginToken(1, name, "pw-1"));
    const auto listed = server_->client().Post(
        "/api/reports/gst", headers,
        json({{"company_id", 1}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}}).dump(), "application/json");
    ASSERT_TRUE(listed);
    // DaybookReport alone gives 403 on both calls; GstReports gives 200.
    EXPECT_EQ(listed->status, allowed ? 200 : 403) << screens.dump();
    const auto filed = fileCall({{"type", "GSTR3B"}, {"from_date", "2024-08-01"}, {"to_date", "2024-08-31"}}, &headers);
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->status, allowed ? 200 : 403) << screens.dump();
    if (!allowed) {
      EXPECT_EQ(envelopeOf(filed)["success"], false);
    }
  }
}

}  // namespace api_test
