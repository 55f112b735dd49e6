// Writes generated books into an existing company file through the
// server's own posting code (store::postVoucher inside the company's write
// transaction), one transaction per 10,000 vouchers.
//
//   tavrello_generate_books <Company_N.db> <vouchers> [seed]
//
// The company must exist (bench/server_reports.py creates it through the
// API) and no server may be writing to it. Books span the financial years
// 2024-25 and 2025-26: 300 debtors (one of them busy: a tenth of all sales),
// 120 creditors, 300 items with opening stock, and a mix of sales and
// purchases with GST lines, receipts, payments, journals, credit notes and
// contras. Parties have credit periods of 15, 30 or 45 days (every third
// customer is charged 18 % interest on overdue bills); receipts and
// payments settle the party's oldest open bills first (Agst Ref) and leave
// the rest on account. Stock sits at two hubs: the main store, and a
// sub-godown where every other purchase is received; one voucher in a
// hundred is a stock journal moving goods between them (out of the cost
// pool, like the stock journal's moves between hubs). Prints the time taken.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "domain/calendar.hpp"
#include "store/books_store.hpp"
#include "store/company_database.hpp"
#include "store/hubs_store.hpp"
#include "store/masters_store.hpp"

using namespace tavrello;

namespace {

// Debtor ledgers made by makeChart; index 0 is the busy customer that debtor() favours.
constexpr int kDebtors = 300;
constexpr int kCreditors = 120;
constexpr int kItems = 300;
// Vouchers per write transaction. E.g. 25,000 vouchers post in three transactions of 10,000,
// 10,000 and 5,000.
constexpr int kBatch = 10'000;

// Ids that makeChart finds or creates once; Generator only reads them. item_cost_paise runs
// parallel to items by index and holds each item's unit cost.
struct Chart {
  std::int64_t cash = 0, bank = 0, sales = 0, purchase = 0, rent = 0, freight = 0, salary_payable = 0;
  std::int64_t out_cgst = 0, out_sgst = 0, in_cgst = 0, in_sgst = 0;
  std::vector<std::int64_t> debtors, creditors, items;
  std::vector<std::int64_t> item_cost_paise;
  std::int64_t sales_type = 0, purchase_type = 0, receipt_type = 0, payment_type = 0, journal_type = 0,
               credit_note_type = 0, contra_type = 0, stock_journal_type = 0;
  std::int64_t hub = 0;
  std::int64_t godown = 0;
};

// Ends the process with status 2, naming what was not found; otherwise returns the id.
std::int64_t must(std::optional<std::int64_t> id, const char* what) {
  if (!id) {
    std::fprintf(stderr, "missing %s in the company file\n", what);
    std::exit(2);
  }
  return *id;
}

std::int64_t groupId(store::Database& db, const char* name) {
  const auto group = store::findLedgerGroupByName(db, name);
  return must(group ? std::optional(group->id) : std::nullopt, name);
}

std::int64_t typeId(store::Database& db, const char* name) {
  const auto type = store::findVoucherTypeByName(db, name);
  return must(type ? std::optional(type->id) : std::nullopt, name);
}

// The opening balance is in paise: positive for a debit balance (bank, debtors), negative for a
// credit one (capital, creditors).
std::int64_t newLedger(store::Database& db, const std::string& name, std::int64_t group, std::int64_t opening,
                       std::string extra = "{}") {
  store::LedgerRow row;
  row.name = name;
  row.group_id = group;
  row.opening_paise = opening;
  row.extra_json = std::move(extra);
  return store::insertLedger(db, row);
}

// Credit terms of the n-th party as the ledger master keeps them.
std::string terms(int n, bool customer) {
  // Days cycle 15, 30, 45 by n, and customers with n divisible by 3 are charged interest. E.g.
  // terms(3, true) gives {"credit_days":15,"activate_interest":"Yes","interest_rate":18}, while
  // terms(4, false) gives {"credit_days":30}.
  const int days = 15 * (1 + n % 3);
  const bool interest = customer && n % 3 == 0;
  return "{\"credit_days\":" + std::to_string(days) +
         (interest ? ",\"activate_interest\":\"Yes\",\"interest_rate\":18}" : "}");
}

// Draws from rng in a fixed order (debtor openings, creditor openings, item costs), so one seed
// always yields the same chart.
Chart makeChart(store::Database& db, std::mt19937_64& rng) {
  Chart chart;
  chart.cash = must(store::ledgerIdByName(db, "Cash"), "Cash");
  chart.sales = must(store::ledgerIdByName(db, "Sales Account"), "Sales Account");
  chart.purchase = must(store::ledgerIdByName(db, "Purchase Account"), "Purchase Account");
  chart.out_cgst = must(store::ledgerIdByName(db, "Output CGST"), "Output CGST");
  chart.out_sgst = must(store::ledgerIdByName(db, "Output SGST"), "Output SGST");
  chart.in_cgst = must(store::ledgerIdByName(db, "Input CGST"), "Input CGST");
  chart.in_sgst = must(store::ledgerIdByName(db, "Input SGST"), "Input SGST");
  // 5'00'000'00 paise is 5,00,000 rupees; the digit separators follow lakh grouping.
  chart.bank = newLedger(db, "State Bank Current A/c", groupId(db, "Bank Accounts"), 5'00'000'00);
  chart.rent = newLedger(db, "Shop Rent", groupId(db, "Indirect Expenses"), 0);
  chart.freight = newLedger(db, "Freight Inward", groupId(db, "Direct Expenses"), 0);
  chart.salary_payable = newLedger(db, "Salary Payable", groupId(db, "Provisions"), 0);
  // Capital is a credit balance; its id is not needed later.
  newLedger(db, "Owner's Capital", groupId(db, "Capital Account"), -25'00'000'00);
  const auto debtors = groupId(db, "Sundry Debtors");
  const auto creditors = groupId(db, "Sundry Creditors");
  for (int n = 0; n < kDebtors; ++n) {
    const std::string name = n == 0 ? "Busy Mart (Main Customer)" : "Customer " + std::to_string(n);
    // Debtor openings run from 0 to just under 50,000 rupees, creditor openings from 0 to just
    // under 80,000 rupees as credits.
    chart.debtors.push_back(newLedger(db, name, debtors, static_cast<std::int64_t>(rng() % 50'000'00), terms(n, true)));
  }
  for (int n = 0; n < kCreditors; ++n) {
    chart.creditors.push_back(newLedger(db, "Supplier " + std::to_string(n), creditors,
                                        -static_cast<std::int64_t>(rng() % 80'000'00), terms(n, false)));
  }
  const auto item_group = store::findItemGroupByName(db, "Primary");
  chart.hub = must(store::defaultHubId(db), "a default hub");
  store::HubRow godown;
  godown.name = "Sub Godown";
  godown.hub_type = "Sub-Godown";
  chart.godown = store::insertHub(db, godown);
  for (int n = 0; n < kItems; ++n) {
    store::ItemRow item;
    item.name = "Item " + std::to_string(n);
    item.group_id = must(item_group ? std::optional(item_group->id) : std::nullopt, "item group Primary");
    const auto id = store::insertItem(db, item);
    const std::int64_t cost = 20'00 + static_cast<std::int64_t>(rng() % 2'000'00);  // 20 to 2,020 rupees a unit
    // 500 units (500,000 thousandths) at the main hub, valued at 500 times the unit cost. E.g. a
    // cost of 100'00 gives a value of 50,000'00 paise.
    store::writeOpeningStock(db, {id, chart.hub, "", 500'000, 500 * cost, std::nullopt}, "2024-04-01");
    chart.items.push_back(id);
    chart.item_cost_paise.push_back(cost);
  }
  chart.sales_type = typeId(db, "Sales");
  chart.purchase_type = typeId(db, "Purchase");
  chart.receipt_type = typeId(db, "Receipt");
  chart.payment_type = typeId(db, "Payment");
  chart.journal_type = typeId(db, "Journal");
  chart.credit_note_type = typeId(db, "Credit Note");
  chart.contra_type = typeId(db, "Contra");
  chart.stock_journal_type = typeId(db, "Stock Journal");
  return chart;
}

// A date of the two financial years, evenly spread by voucher number.
std::string dateOf(std::int64_t n, std::int64_t total) {
  // Built once, on the first call: every day from 2024-04-01 up to 2026-03-31, 730 in all.
  static const std::vector<std::string> days = [] {
    std::vector<std::string> list;
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (domain::Date day{2024, 4, 1}; day < domain::Date{2026, 4, 1};) {
      list.push_back(domain::formatIsoDate(day));
      // The range holds only the Februaries of 2025 and 2026, so none of them gets a 29th day.
      const bool leap = day.month == 2 && day.year % 4 == 0;
      if (++day.day > kMonthDays[day.month - 1] + (leap ? 1 : 0)) {
        day.day = 1;
        if (++day.month > 12) {
          day.month = 1;
          ++day.year;
        }
      }
    }
    return list;
  }();
  // Voucher n lands on day n·730/total. E.g. with 1,000 vouchers, voucher 500 lands on index 365,
  // 2025-04-01. Dates never fall as n rises, so bills come before the receipts that settle them.
  return days[static_cast<std::size_t>(n * static_cast<std::int64_t>(days.size()) / total)];
}

class Generator {
 public:
  // The chart is held by reference and must outlive the generator; the generator's random stream
  // is separate from the one that built the chart.
  Generator(const Chart& chart, std::uint64_t seed) : chart_(chart), rng_(seed) {}

  // kind splits the hundred draws: 40 sales, 18 purchases, 20 receipts, 12 payments, 5 journals, 3
  // credit notes, 1 contra, 1 stock transfer. n must rise call by call, since receipts and
  // payments settle the bills of earlier calls.
  store::VoucherDraft next(std::int64_t n, std::int64_t total) {
    store::VoucherDraft voucher;
    voucher.date = dateOf(n, total);
    voucher.hub_id = chart_.hub;
    voucher.created_by = "bench";
    // Every voucher is stamped at 10:00 UTC on its own date.
    voucher.created_at = voucher.date + "T10:00:00Z";
    const int kind = static_cast<int>(rng_() % 100);
    if (kind < 40) {
      trade(voucher, true, n);
    } else if (kind < 58) {
      trade(voucher, false, n);
    } else if (kind < 78) {
      settle(voucher, true, n);
    } else if (kind < 90) {
      settle(voucher, false, n);
    } else if (kind < 95) {
      journal(voucher, n);
    } else if (kind < 98) {
      creditNote(voucher, n);
    } else if (kind < 99) {
      contra(voucher, n);
    } else {
      transfer(voucher, n);
    }
    return voucher;
  }

 private:
  // The list must not be empty; the modulo picks an index.
  std::int64_t pick(const std::vector<std::int64_t>& list) { return list[rng_() % list.size()]; }

  std::int64_t debtor() {
    // One customer in ten sales is the busy one.
    return rng_() % 10 == 0 ? chart_.debtors[0] : pick(chart_.debtors);
  }

  void trade(store::VoucherDraft& voucher, bool sale, std::int64_t n) {
    voucher.voucher_type_id = sale ? chart_.sales_type : chart_.purchase_type;
    // Odd-numbered purchases go to the sub-godown. Sales always leave the main hub, so godown
    // stock leaves only through transfers.
    const std::int64_t hub = !sale && n % 2 == 1 ? chart_.godown : chart_.hub;
    voucher.hub_id = hub;
    voucher.vch_no = (sale ? "S/" : "P/") + std::to_string(n + 1);
    // One sale in five is made to the Cash ledger and raises no bill. Purchases skip this draw.
    const bool cash_sale = sale && rng_() % 5 == 0;
    const std::int64_t party = cash_sale ? chart_.cash : sale ? debtor() : pick(chart_.creditors);
    voucher.party_ledger_id = party;
    voucher.place_of_supply = "23";
    std::int64_t taxable_total = 0, tax_total = 0;
    // One to four lines; the same item may appear twice.
    const int lines = 1 + static_cast<int>(rng_() % 4);
    for (int l = 0; l < lines; ++l) {
      const auto index = rng_() % chart_.items.size();
      // Quantities are in thousandths of a unit: sales take 1 to 8 units, purchases 5 to 34.
      const std::int64_t qty = (sale ? 1 + rng_() % 8 : 5 + rng_() % 30) * 1000;
      const std::int64_t cost = chart_.item_cost_paise[index];
      // Sales add a quarter to cost, e.g. 1,000'00 becomes 1,250'00 paise a unit; purchases buy at
      // cost.
      const std::int64_t rate = sale ? cost * 5 / 4 : cost;  // paise a unit
      // E.g. 1,25,000 paise a unit × 3,000 thousandths / 1000 = 3,75,000 paise.
      const std::int64_t taxable = rate * qty / 1000;
      static const std::int64_t kRates[] = {500, 1200, 1800};
      const std::int64_t gst_rate = kRates[rng_() % 3];
      // Half the tax, rounded up. At 18 % (1800) on 3,75,000 paise the full 67,500 gives
      // (67,500+1)/2 = 33,750 each; a full tax of 67,501 gives 33,751 each.
      const std::int64_t half_tax = (taxable * gst_rate / 10000 + 1) / 2;
      store::DocumentLine line;
      line.item_id = chart_.items[index];
      line.name = "Item " + std::to_string(index);
      line.hsn_code = "1006";
      line.unit = "Nos";
      line.qty_milli = qty;
      line.rate_centipaise = rate * 100;
      line.gst_rate_centi = gst_rate;
      line.taxable_paise = taxable;
      line.cgst_paise = half_tax;
      line.sgst_paise = half_tax;
      voucher.lines.push_back(line);
      voucher.movements.push_back(
          {chart_.items[index], hub, "", sale ? -qty : qty, sale ? -(cost * qty / 1000) : taxable, std::nullopt});
      taxable_total += taxable;
      tax_total += 2 * half_tax;
    }
    // tax_total is always even (twice the summed halves), so the two halves below plus the sales
    // or purchase line equal total and the four postings sum to zero. E.g. a sale of 3,75,000 +
    // 67,500 puts 4,42,500 on the party and -3,75,000, -33,750, -33,750 on the others.
    const std::int64_t total = taxable_total + tax_total;
    const int sign = sale ? 1 : -1;  // a sale debits the party
    voucher.total_paise = total;
    voucher.postings = {{party, sign * total},
                        {sale ? chart_.sales : chart_.purchase, -sign * taxable_total},
                        {sale ? chart_.out_cgst : chart_.in_cgst, -sign * (tax_total / 2)},
                        {sale ? chart_.out_sgst : chart_.in_sgst, -sign * (tax_total / 2)}};
    if (!cash_sale) {
      // The bill is named after the voucher number and queued as the party's newest open bill.
      voucher.bill_refs.push_back({party, "New Ref", voucher.vch_no, "", sign * total});
      open_bills_[party].push_back({voucher.vch_no, total});
    }
  }

  void settle(store::VoucherDraft& voucher, bool receipt, std::int64_t n) {
    voucher.voucher_type_id = receipt ? chart_.receipt_type : chart_.payment_type;
    voucher.vch_no = (receipt ? "R/" : "PY/") + std::to_string(n + 1);
    // One settlement in three is made through cash, the rest through the bank.
    const std::int64_t money = rng_() % 3 == 0 ? chart_.cash : chart_.bank;
    // From 500 rupees to just under 40,500 rupees.
    const std::int64_t amount = 500'00 + static_cast<std::int64_t>(rng_() % 40'000'00);
    std::int64_t other;
    if (receipt) {
      other = debtor();
    } else {
      const int what = static_cast<int>(rng_() % 10);
      // One payment in ten goes to rent and one to salary payable. These never hold open bills, so
      // those payments go wholly on account.
      other = what == 0 ? chart_.rent : what == 1 ? chart_.salary_payable : pick(chart_.creditors);
    }
    const int sign = receipt ? 1 : -1;  // a receipt debits the cash or bank
    voucher.party_ledger_id = other;
    voucher.total_paise = amount;
    // A payment flips the signs: the party is debited and the cash or bank credited.
    voucher.postings = {{money, sign * amount}, {other, -sign * amount}};
    // The oldest bills are settled first; what is left stays on account.
    std::int64_t left = amount;
    auto& open = open_bills_[other];
    // E.g. open bills S/5 for 1,000 and S/9 for 3,000, with 2,500 received: S/5 takes 1,000 and is
    // dropped, S/9 takes 1,500 and keeps 1,500 open, and nothing goes on account.
    while (left > 0 && !open.empty()) {
      auto& [ref_no, pending] = open.front();
      const std::int64_t taken = std::min(left, pending);
      voucher.bill_refs.push_back({other, "Agst Ref", ref_no, "", -sign * taken});
      pending -= taken;
      left -= taken;
      if (pending == 0) open.pop_front();
    }
    if (left > 0) voucher.bill_refs.push_back({other, "On Account", "", "", -sign * left});
  }

  void journal(store::VoucherDraft& voucher, std::int64_t n) {
    voucher.voucher_type_id = chart_.journal_type;
    voucher.vch_no = "J/" + std::to_string(n + 1);
    // From 100 rupees to just under 10,100 rupees: freight owed to a creditor, or rent against
    // salary payable. No bill references are written, so the creditor's open bills are untouched.
    const std::int64_t amount = 100'00 + static_cast<std::int64_t>(rng_() % 10'000'00);
    const bool freight = rng_() % 2 == 0;
    voucher.total_paise = amount;
    voucher.postings = {{freight ? chart_.freight : chart_.rent, amount},
                        {freight ? pick(chart_.creditors) : chart_.salary_payable, -amount}};
  }

  // Returns one unit from a customer at a quarter above cost with 5 % tax, and puts it back into
  // the main hub at cost. The customer's open bills are left unchanged.
  void creditNote(store::VoucherDraft& voucher, std::int64_t n) {
    voucher.voucher_type_id = chart_.credit_note_type;
    voucher.vch_no = "CN/" + std::to_string(n + 1);
    const auto party = debtor();
    const auto index = rng_() % chart_.items.size();
    const std::int64_t cost = chart_.item_cost_paise[index];
    const std::int64_t taxable = cost * 5 / 4;
    // E.g. a cost of 1,000'00 gives a taxable 1,25,000 paise and a tax of 6,250, split 3,125 each.
    const std::int64_t half_tax = (taxable * 500 / 10000 + 1) / 2;
    voucher.party_ledger_id = party;
    voucher.total_paise = taxable + 2 * half_tax;
    voucher.postings = {{chart_.sales, taxable}, {chart_.out_cgst, half_tax}, {chart_.out_sgst, half_tax},
                        {party, -(taxable + 2 * half_tax)}};
    voucher.movements.push_back({chart_.items[index], chart_.hub, "", 1000, cost, std::nullopt});
  }

  // Goods moved between the hubs: out of one, into the other, at cost.
  void transfer(store::VoucherDraft& voucher, std::int64_t n) {
    voucher.voucher_type_id = chart_.stock_journal_type;
    voucher.vch_no = "SJ/" + std::to_string(n + 1);
    const auto index = rng_() % chart_.items.size();
    // One to twenty units, valued at cost; the two movements cancel in quantity and value.
    const std::int64_t qty = (1 + static_cast<std::int64_t>(rng_() % 20)) * 1000;
    const std::int64_t value = chart_.item_cost_paise[index] * qty / 1000;
    // When true, goods move from the sub-godown to the main hub; otherwise they move the other
    // way.
    const bool to_main = rng_() % 2 == 0;
    voucher.total_paise = value;
    voucher.movements.push_back({chart_.items[index], to_main ? chart_.godown : chart_.hub, "", -qty, -value, false});
    voucher.movements.push_back({chart_.items[index], to_main ? chart_.hub : chart_.godown, "", qty, value, false});
  }

  void contra(store::VoucherDraft& voucher, std::int64_t n) {
    voucher.voucher_type_id = chart_.contra_type;
    voucher.vch_no = "C/" + std::to_string(n + 1);
    // Cash paid into the bank: 1,000 rupees to just under 51,000 rupees.
    const std::int64_t amount = 1'000'00 + static_cast<std::int64_t>(rng_() % 50'000'00);
    voucher.total_paise = amount;
    voucher.postings = {{chart_.bank, amount}, {chart_.cash, -amount}};
  }

  const Chart& chart_;
  std::mt19937_64 rng_;
  // Each party's unsettled bills, oldest first: reference and amount left.
  std::map<std::int64_t, std::deque<std::pair<std::string, std::int64_t>>> open_bills_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <Company_N.db> <vouchers> [seed]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path file = argv[1];
  // A count that is not a number or is not positive gives 0 and stops with status 2; the seed
  // defaults to 7.
  const std::int64_t total = std::atoll(argv[2]);
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 7;
  if (total <= 0) return 2;

  const auto start = std::chrono::steady_clock::now();
  store::CompanyDatabase company(file, false);
  std::mt19937_64 rng(seed);
  // The chart is written in its own transaction, before any voucher, and its ids are reused for
  // every batch.
  const Chart chart = company.withWriter([&](store::Database& db) { return makeChart(db, rng); });
  // The generator is seeded with seed + 1, so its draws differ from those that built the chart.
  Generator generator(chart, seed + 1);
  // One writer transaction per block of kBatch vouchers. The timing includes opening the file and
  // building the chart.
  for (std::int64_t first = 0; first < total; first += kBatch) {
    const std::int64_t last = std::min(total, first + kBatch);
    company.withWriter([&](store::Database& db) {
      for (std::int64_t n = first; n < last; ++n) store::postVoucher(db, generator.next(n, total));
    });
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("generated %lld vouchers in %.1f s (%.0f vouchers/s)\n", static_cast<long long>(total), seconds,
              total / seconds);
  std::printf("busy party: %s\n", "Busy Mart (Main Customer)");
  return 0;
}
