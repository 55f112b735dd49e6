#!/usr/bin/env python3
"""Stock aging for every item and the comparative MIS for two years on generated books, each
beside a raw SQL scan for the same figures in the same run: times printed, not asserted.

    SIZES=100000 BOOKS_DIR=/work/books python3 bench/server_analysis.py

Books as bench/server_reports.py makes them (the same generator, folders and BOOKS_DIR reuse).

  aging FIFO / LIFO  POST /api/reports/stock-aging, every item, every hub, as on 2026-03-31
  raw aging          one scan of stock_movements (NOT INDEXED) with the vouchers' status, summed
                     per item, hub and day: the receipts and issues the layering starts from; the
                     stock total is printed beside the answer's
  MIS                POST /api/reports/comparative-mis for 2024-25 and 2025-26
  raw MIS            one scan of postings (NOT INDEXED) joined to their vouchers, summed per ledger
                     and month (what the day totals hold); the month count is printed
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_reports as books  # noqa: E402
import server_stock as stock  # noqa: E402  (timed_sql)


def raw_aging(connection):
    rows = connection.execute(
        "SELECT m.item_id, m.hub_id, m.date, SUM(CASE WHEN m.qty_milli > 0 THEN m.qty_milli ELSE 0 END), "
        "SUM(m.qty_milli) FROM stock_movements m NOT INDEXED LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
        "WHERE (m.voucher_id IS NULL OR v.status = 'normal') AND m.date <= '2026-03-31' "
        "GROUP BY m.item_id, m.hub_id, m.date").fetchall()
    return len(rows), sum(row[4] for row in rows)


def raw_mis(connection):
    rows = connection.execute(
        "SELECT p.ledger_id, substr(v.date, 1, 7), SUM(p.amount_paise) FROM postings p NOT INDEXED "
        "JOIN vouchers v ON v.voucher_id = p.voucher_id AND v.status = 'normal' "
        "WHERE v.date BETWEEN '2024-04-01' AND '2026-03-31' GROUP BY 1, 2").fetchall()
    return len(rows)


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = books.books_folder(binary, generator, vouchers)
    try:
        server = books.Server(binary, data_dir)
        client = books.Client(server.port)
        books.login(client)
        aging = {"company_id": 1, "as_on_date": "2026-03-31", "hub_id": "ALL"}
        books.measure("aging FIFO", server, client, "POST", "/api/reports/stock-aging", {**aging, "valuation_method": "FIFO"})
        books.measure("aging LIFO", server, client, "POST", "/api/reports/stock-aging", {**aging, "valuation_method": "LIFO"})
        mis = {"company_id": 1, "from_year": 2024, "to_year": 2025}
        books.measure("MIS 2 years", server, client, "POST", "/api/reports/comparative-mis", mis)
        _, answer = client.call("POST", "/api/reports/stock-aging", {**aging, "valuation_method": "FIFO"})
        served = round(sum(line["current_stock"] for line in answer["data"]) * 1000)
        server.stop()
        count, raw_total = stock.timed_sql("raw aging", data_dir, raw_aging)
        print(f"                stock on hand: served {served}, raw scan {raw_total} thousandths ({count} item-hub-days)")
        months = stock.timed_sql("raw MIS", data_dir, raw_mis)
        print(f"                ledger-months summed by the raw scan: {months}")
    finally:
        if work:
            books.shutil.rmtree(work, ignore_errors=True)


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(books.ROOT, "build"))
    binary = os.path.join(build, "bin", "tavrello-server")
    generator = os.path.join(build, "bin", "tavrello_generate_books")
    for path in (binary, generator):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the server and its tests first")
    for vouchers in books.SIZES:
        run_size(binary, generator, vouchers)


if __name__ == "__main__":
    main()
