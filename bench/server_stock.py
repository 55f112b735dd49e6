#!/usr/bin/env python3
"""The stock summary and one item's ledger on generated books, each beside a raw SQL scan of the
movements for the same figure in the same run: times printed, not asserted.

    python3 bench/server_stock.py                  SIZES=100000,1000000 BOOKS_DIR=/work/books python3 bench/server_stock.py

Books as bench/server_reports.py makes them (the same generator, folders and BOOKS_DIR reuse):
two hubs, purchases received at both, stock journals moving goods between them. For each size:

  stock summary   POST /api/reports/stock, every item, the year 2025-26, every hub; then the main hub
  raw summary     one scan of stock_movements (NOT INDEXED) with the vouchers' status: each item's
                  closing quantity and its weighted average pool, valued in Python; the total must
                  equal the answer's closing value (printed)
  item ledger     POST /api/reports/item-ledger, "Item 0", the year 2025-26, every hub
  raw ledger      one scan of stock_movements (NOT INDEXED) for that item's movements of the year
                  with a running quantity (window function); the last balance is printed beside the
                  answer's

The raw scans run in this process through Python's sqlite3 on the same company file, read-only,
while the server is idle.
"""

import os
import sqlite3
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_reports as books  # noqa: E402  (shares the generator, server and timing helpers)

YEAR = {"from_date": "2025-04-01", "to_date": "2026-03-31"}
ITEM = "Item 0"


def timed_sql(name, data_dir, run):
    """Runs `run(connection)` RUNS + 1 times on a read-only connection; prints cold and warm times."""
    samples, result = [], None
    for attempt in range(books.RUNS + 1):
        connection = sqlite3.connect(f"file:{os.path.join(data_dir, 'Company_1.db')}?mode=ro", uri=True)
        start = time.perf_counter()
        result = run(connection)
        ms = (time.perf_counter() - start) * 1000
        connection.close()
        if attempt == 0:
            cold = ms
        else:
            samples.append(ms)
    print(f"{name:<15} cold {cold:8.1f} ms   warm median {statistics.median(samples):8.1f} ms   "
          f"max {max(samples):8.1f}")
    return result


def raw_closing_value(connection):
    """Each item's closing stock valued at its year's weighted average, from the movements alone
    (books inside 2024-25 and 2025-26: the 2025-26 pool starts from 2024-25's close)."""
    rows = connection.execute(
        "SELECT m.item_id, m.date >= '2025-04-01', m.voucher_id IS NULL, "
        "  SUM(m.qty_milli), SUM(CASE WHEN m.in_cost_pool = 1 THEN m.qty_milli ELSE 0 END), "
        "  SUM(CASE WHEN m.in_cost_pool = 1 THEN m.value_paise ELSE 0 END), SUM(m.value_paise) "
        "FROM stock_movements m NOT INDEXED LEFT JOIN vouchers v ON v.voucher_id = m.voucher_id "
        "WHERE (m.voucher_id IS NULL OR v.status = 'normal') AND m.date <= ?1 "
        "GROUP BY m.item_id, m.date >= '2025-04-01', m.voucher_id IS NULL", (YEAR["to_date"],)).fetchall()
    items = {}
    for item, this_year, opening, qty, pool_qty, pool_value, value in rows:
        figures = items.setdefault(item, {"open_qty": 0, "open_value": 0, "last": [0, 0, 0], "this": [0, 0, 0]})
        if opening:
            figures["open_qty"] += qty
            figures["open_value"] += value
        else:
            part = figures["this" if this_year else "last"]
            part[0] += qty
            part[1] += pool_qty
            part[2] += pool_value

    def value_of(qty, pool_qty, pool_value):
        if pool_qty <= 0:
            return 0
        numerator = qty * pool_value  # halves away from zero, in integers
        whole, rest = divmod(abs(numerator), pool_qty)
        if 2 * rest >= pool_qty:
            whole += 1
        return whole if numerator >= 0 else -whole

    total = 0
    for figures in items.values():
        start_qty, start_value = figures["open_qty"], figures["open_value"]
        last_qty, last_pool_qty, last_pool_value = figures["last"]
        carries = start_qty > 0
        closed_qty = start_qty + last_qty
        closed_value = value_of(closed_qty, last_pool_qty + (start_qty if carries else 0),
                                last_pool_value + (start_value if carries else 0))
        qty, pool_qty, pool_value = figures["this"]
        carries = closed_qty > 0
        total += value_of(closed_qty + qty, pool_qty + (closed_qty if carries else 0),
                          pool_value + (closed_value if carries else 0))
    return total


def raw_item_ledger(item_id):
    def run(connection):
        rows = connection.execute(
            "SELECT m.date, m.qty_milli, SUM(m.qty_milli) OVER (ORDER BY m.date, m.voucher_id, m.movement_id) "
            "FROM stock_movements m NOT INDEXED JOIN vouchers v ON v.voucher_id = m.voucher_id "
            "AND v.status = 'normal' WHERE m.item_id = ?1 AND m.date BETWEEN ?2 AND ?3",
            (item_id, YEAR["from_date"], YEAR["to_date"])).fetchall()
        return len(rows), rows[-1][2] if rows else 0
    return run


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = books.books_folder(binary, generator, vouchers)
    try:
        server = books.Server(binary, data_dir)
        client = books.Client(server.port)
        books.login(client)
        _, items = client.call("GET", "/api/items/all/1")
        item_id = next(i["item_id"] for i in items["data"] if i["item_name"] == ITEM)
        _, hubs = client.call("GET", "/api/hubs/all/1")
        main_hub = hubs["data"][0]["hub_id"]

        summary = {"company_id": 1, **YEAR, "hub_id": "ALL"}
        books.measure("stock summary", server, client, "POST", "/api/reports/stock", summary)
        books.measure("summary, 1 hub", server, client, "POST", "/api/reports/stock", {**summary, "hub_id": main_hub})
        books.measure("item ledger", server, client, "POST", "/api/reports/item-ledger", {"item_id": item_id, **YEAR})
        _, answer = client.call("POST", "/api/reports/stock", summary)
        served_value = round(answer["totals"]["closing_value"] * 100)
        _, ledger = client.call("POST", "/api/reports/item-ledger", {"item_id": item_id, **YEAR})
        server.stop()

        raw_value = timed_sql("raw summary", data_dir, raw_closing_value)
        print(f"                closing value: served {served_value} paise, raw scan {raw_value} paise")
        count, last = timed_sql("raw ledger", data_dir, raw_item_ledger(item_id))
        print(f"                ledger lines: served {len(ledger['data'])}, raw scan {count}; movement sum of "
              f"the year: served {round((ledger['closing_balance'] - ledger['opening_balance']) * 1000)}, "
              f"raw {last} thousandths")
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
