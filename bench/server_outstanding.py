#!/usr/bin/env python3
"""Outstanding for all parties on generated books, beside a raw SQL scan of the same figures.

    SIZES=100000 python3 bench/server_outstanding.py      BOOKS_DIR=/work/books SIZES=1000000 ...

Uses the books of bench/server_reports.py (same generator, same BOOKS_DIR folders). Times
GET /api/reports/outstanding as on 31 March 2026 (every debtor and creditor with its open bills,
due dates, overdue days and interest) and the group statement of Sundry Debtors for the year
2025-26, cold and warm (RUNS), with the server's CPU time and peak VmRSS. Then reads the company
file directly with SQLite: each party's balance from the openings and day totals, and its open
bills as New Refs and Advances less the Agst Refs naming them, and prints those totals and
counts beside the API's, with the time the scan took. Nothing is asserted; a difference is
printed as such.
"""

import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_reports as reports  # noqa: E402

AS_ON = "2026-03-31"


def raw_scan(db_path):
    """(receivable paise, payable paise, open bills, open bill paise) straight from the file."""
    start = time.perf_counter()
    db = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    groups = {}
    for group_id, parent_id, key in db.execute("SELECT group_id, parent_id, COALESCE(system_key, '') FROM account_groups"):
        groups[group_id] = (parent_id, key)

    def side(group_id):
        for _ in range(64):
            if group_id is None or group_id not in groups:
                return None
            parent, key = groups[group_id]
            if key in ("sundry_debtors", "sundry_creditors"):
                return key
            group_id = parent
        return None

    parties = {}
    for ledger_id, group_id, opening in db.execute("SELECT ledger_id, group_id, opening_balance_paise FROM ledgers"):
        kind = side(group_id)
        if kind:
            parties[ledger_id] = [kind, opening]
    for ledger_id, amount in db.execute(
            "SELECT ledger_id, SUM(amount_paise) FROM ledger_day_totals WHERE date <= ? GROUP BY ledger_id", (AS_ON,)):
        if ledger_id in parties:
            parties[ledger_id][1] += amount
    receivable = sum(balance for kind, balance in parties.values() if kind == "sundry_debtors")
    payable = -sum(balance for kind, balance in parties.values() if kind == "sundry_creditors")
    bills = db.execute(
        "SELECT COUNT(*), COALESCE(SUM(ABS(left)), 0) FROM ("
        " SELECT r.ledger_id, r.ref_no, SUM(r.amount_paise) AS left,"
        "  SUM(CASE WHEN r.ref_type IN ('New Ref', 'Advance') THEN 1 ELSE 0 END) AS opened"
        " FROM bill_refs r JOIN vouchers v ON v.voucher_id = r.voucher_id"
        " WHERE v.status = 'normal' AND v.date <= ? AND r.ref_type IN ('New Ref', 'Advance', 'Agst Ref')"
        " GROUP BY r.ledger_id, r.ref_no HAVING opened > 0 AND left <> 0)", (AS_ON,)).fetchone()
    db.close()
    return receivable, payable, bills[0], bills[1], (time.perf_counter() - start) * 1000


def api_figures(client):
    _, answer = client.call("GET", f"/api/reports/outstanding?company_id=1&from=2025-04-01&to={AS_ON}")
    receivable = payable = bills = bill_paise = interest = 0
    for party in answer["data"]:
        pending = round(party["pending_amount"] * 100)
        if party["type"] == "Receivable":
            receivable += pending
        else:
            payable += pending
        for bill in party["bills"]:
            interest += round(bill["interest_amount"] * 100)
            if bill["ref_type"] in ("New Ref", "Advance"):
                bills += 1
                bill_paise += abs(round(bill["pending_amount"] * 100))
    return receivable, payable, bills, bill_paise, interest, len(answer["data"])


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = reports.books_folder(binary, generator, vouchers)
    try:
        server = reports.Server(binary, data_dir)
        client = reports.Client(server.port)
        reports.login(client)
        reports.measure("outstanding", server, client, "GET",
                        f"/api/reports/outstanding?company_id=1&from=2025-04-01&to={AS_ON}")
        reports.measure("group statement", server, client, "POST", "/api/reports/group-statement",
                        {"company_id": 1, "group_name": "Sundry Debtors", "from_date": "2025-04-01",
                         "to_date": AS_ON, "hub_id": "ALL"})
        api = api_figures(client)
        server.stop()
        raw = raw_scan(os.path.join(data_dir, "Company_1.db"))
        rupees = lambda paise: f"{paise / 100:,.2f}"
        print(f"parties listed  {api[5]}   interest on overdue bills {rupees(api[4])}")
        print(f"{'':15} {'API':>20} {'raw SQL':>20}")
        for name, a, r in (("receivable", api[0], raw[0]), ("payable", api[1], raw[1]),
                           ("open bills", api[2], raw[2]), ("open bill amount", api[3], raw[3])):
            shown = (rupees(a), rupees(r)) if name != "open bills" else (f"{a:,}", f"{r:,}")
            print(f"{name:<15} {shown[0]:>20} {shown[1]:>20}{'' if a == r else '   DIFFERENT'}")
        print(f"raw SQL scan    {raw[4]:8.1f} ms (python sqlite3, same figures without due dates or interest)")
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
