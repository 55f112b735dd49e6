#!/usr/bin/env python3
"""Cash and bank book and the sales register on generated books, beside a raw SQL scan.

    SIZES=100000 python3 bench/server_cash_bank.py      BOOKS_DIR=/work/books SIZES=1000000 ...

Uses the books of bench/server_reports.py (same generator, same BOOKS_DIR folders). Times, cold
and warm (RUNS), with the server's CPU time and peak VmRSS:
- POST /api/reports/cash-bank-book for the busiest bank ledger (most postings in 2025-26) over
  the year, as the book (is_brs false) and as the reconciliation (is_brs true, uncleared only);
- GET /api/reports/daybook for October 2025, the call the sales register reads (the screen keeps
  the entries of type Sales).
Then reads the company file directly with SQLite: the bank's opening, entries, inflow and
outflow for the year, and October's sales count and total, and prints them beside the API's,
with the time the scan took. Nothing is asserted; a difference is printed as such.
"""

import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_reports as reports  # noqa: E402

YEAR = ("2025-04-01", "2026-03-31")
MONTH = ("2025-10-01", "2025-10-31")


def busiest_bank(db_path, bank_ids):
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    counts = {ledger: db.execute("SELECT COUNT(*) FROM postings WHERE ledger_id = ? AND date BETWEEN ? AND ?",
                                 (ledger, *YEAR)).fetchone()[0] for ledger in bank_ids}
    db.close()
    return max(counts, key=counts.get)


def raw_scan(db_path, bank_id):
    """The bank's year (opening, entries, in, out) and the month's sales (count, total), in paise."""
    start = time.perf_counter()
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    opening = db.execute("SELECT opening_balance_paise FROM ledgers WHERE ledger_id = ?", (bank_id,)).fetchone()[0]
    opening += db.execute(
        "SELECT COALESCE(SUM(p.amount_paise), 0) FROM postings p JOIN vouchers v ON v.voucher_id = p.voucher_id"
        " WHERE p.ledger_id = ? AND p.date < ? AND v.status = 'normal'", (bank_id, YEAR[0])).fetchone()[0]
    entries, inflow, outflow = db.execute(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN net > 0 THEN net END), 0), COALESCE(SUM(CASE WHEN net < 0 THEN -net END), 0)"
        " FROM (SELECT SUM(p.amount_paise) AS net FROM postings p JOIN vouchers v ON v.voucher_id = p.voucher_id"
        "  WHERE p.ledger_id = ? AND p.date BETWEEN ? AND ? AND v.status = 'normal' GROUP BY p.voucher_id HAVING net <> 0)",
        (bank_id, *YEAR)).fetchone()
    sales, sales_total = db.execute(
        "SELECT COUNT(*), COALESCE(SUM(v.total_paise), 0) FROM vouchers v"
        " JOIN voucher_types t ON t.voucher_type_id = v.voucher_type_id"
        " WHERE lower(t.name) = 'sales' AND v.date BETWEEN ? AND ? AND v.status = 'normal'", MONTH).fetchone()
    db.close()
    return (opening, entries, inflow, outflow, sales, sales_total), (time.perf_counter() - start) * 1000


def api_figures(client, bank_id):
    _, book = client.call("POST", "/api/reports/cash-bank-book",
                          {"company_id": 1, "ledger_id": bank_id, "from_date": YEAR[0], "to_date": YEAR[1]})
    data = book["data"]
    paise = lambda rupees: round(rupees * 100)
    opening = paise(data["opening_balance"]) * (-1 if data["balance_type"] == "Cr" else 1)
    _, day = client.call("GET", f"/api/reports/daybook?company_id=1&from={MONTH[0]}&to={MONTH[1]}&hub_id=ALL")
    sales = [entry for entry in day["entries"]
             if entry["vch_type"].lower() == "sales" and entry.get("party_name") != "*** CANCELLED ***"]
    return (opening, len(data["entries"]), paise(data["total_inward"]), paise(data["total_outward"]),
            len(sales), sum(paise(entry["total_amount"]) for entry in sales))


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = reports.books_folder(binary, generator, vouchers)
    try:
        db_path = os.path.join(data_dir, "Company_1.db")
        server = reports.Server(binary, data_dir)
        client = reports.Client(server.port)
        reports.login(client)
        _, banks = client.call("GET", "/api/banking/ledgers?company_id=1")
        bank_id = busiest_bank(db_path, [bank["ledger_id"] for bank in banks["data"]])
        name = next(bank["ledger_name"] for bank in banks["data"] if bank["ledger_id"] == bank_id)
        print(f"busiest bank    {name} (ledger {bank_id})")
        reports.measure("bank book", server, client, "POST", "/api/reports/cash-bank-book",
                        {"company_id": 1, "ledger_id": bank_id, "from_date": YEAR[0], "to_date": YEAR[1]})
        reports.measure("reconciliation", server, client, "POST", "/api/reports/cash-bank-book",
                        {"company_id": 1, "ledger_id": bank_id, "from_date": YEAR[0], "to_date": YEAR[1],
                         "is_brs": True, "show_reconciled": False})
        reports.measure("sales register", server, client, "GET",
                        f"/api/reports/daybook?company_id=1&from={MONTH[0]}&to={MONTH[1]}&hub_id=ALL")
        api = api_figures(client, bank_id)
        server.stop()
        raw, scan_ms = raw_scan(db_path, bank_id)
        rupees = lambda paise: f"{paise / 100:,.2f}"
        print(f"{'':18} {'API':>20} {'raw SQL':>20}")
        for index, label in enumerate(("bank opening", "bank entries", "bank inflow", "bank outflow",
                                       "October sales", "October sales total")):
            shown = (f"{api[index]:,}", f"{raw[index]:,}") if label in ("bank entries", "October sales") \
                else (rupees(api[index]), rupees(raw[index]))
            print(f"{label:<18} {shown[0]:>20} {shown[1]:>20}{'' if api[index] == raw[index] else '   DIFFERENT'}")
        print(f"raw SQL scan       {scan_ms:8.1f} ms (python sqlite3, the same totals without the entries' texts)")
    finally:
        if work:
            import shutil
            shutil.rmtree(work, ignore_errors=True)


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(reports.ROOT, "build"))
    binary = os.path.join(build, "bin", "tavrello-server")
    generator = os.path.join(build, "bin", "tavrello_generate_books")
    for size in reports.SIZES:
        run_size(binary, generator, size)


if __name__ == "__main__":
    main()
