#include "domain/gst_set_off.hpp"

#include <algorithm>

namespace tavrello::domain::gst {
namespace {

// Uses as much of `credit` as `owed` takes; both go down by what was used.
std::int64_t use(std::int64_t& credit, std::int64_t& owed) {
  const std::int64_t used = std::min(credit, owed);
  credit -= used;
  owed -= used;
  return used;
}

struct Heads {
  std::int64_t igst = 0, cgst = 0, sgst = 0, cess = 0;
};

}  // namespace

CreditSetOff setOffCredit(const TaxFigures& liability, const TaxFigures& credit) {
  Heads owed{liability.igst_paise, liability.cgst_paise, liability.sgst_paise, liability.cess_paise};
  Heads left{credit.igst_paise, credit.cgst_paise, credit.sgst_paise, credit.cess_paise};
  for (auto [owes, has] : {std::pair{&owed.igst, &left.igst}, std::pair{&owed.cgst, &left.cgst},
                           std::pair{&owed.sgst, &left.sgst}, std::pair{&owed.cess, &left.cess}}) {
    if (*has < 0) *owes += -*has;
    *has = std::max<std::int64_t>(0, *has);
    *owes = std::max<std::int64_t>(0, *owes);
  }

  CreditSetOff out;
  out.liability.igst_paise = owed.igst;
  out.liability.cgst_paise = owed.cgst;
  out.liability.sgst_paise = owed.sgst;
  out.liability.cess_paise = owed.cess;

  out.igst_on_igst = use(left.igst, owed.igst);
  // What CGST and SGST credit could not pay on their own, IGST credit pays first.
  std::int64_t cgst_short = std::max<std::int64_t>(0, owed.cgst - left.cgst);
  std::int64_t sgst_short = std::max<std::int64_t>(0, owed.sgst - left.sgst);
  out.igst_on_cgst = use(left.igst, cgst_short);
  out.igst_on_sgst = use(left.igst, sgst_short);
  owed.cgst -= out.igst_on_cgst;
  owed.sgst -= out.igst_on_sgst;
  // The rest of it must still go before CGST and SGST credit is used.
  const std::int64_t more_cgst = use(left.igst, owed.cgst);
  const std::int64_t more_sgst = use(left.igst, owed.sgst);
  out.igst_on_cgst += more_cgst;
  out.igst_on_sgst += more_sgst;

  out.cgst_on_cgst = use(left.cgst, owed.cgst);
  out.cgst_on_igst = use(left.cgst, owed.igst);
  out.sgst_on_sgst = use(left.sgst, owed.sgst);
  out.sgst_on_igst = use(left.sgst, owed.igst);
  out.cess_on_cess = use(left.cess, owed.cess);

  out.cash.igst_paise = owed.igst;
  out.cash.cgst_paise = owed.cgst;
  out.cash.sgst_paise = owed.sgst;
  out.cash.cess_paise = owed.cess;
  out.credit_left.igst_paise = left.igst;
  out.credit_left.cgst_paise = left.cgst;
  out.credit_left.sgst_paise = left.sgst;
  out.credit_left.cess_paise = left.cess;
  return out;
}

}  // namespace tavrello::domain::gst
