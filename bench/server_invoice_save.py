#!/usr/bin/env python3
"""Saving a 20-line invoice on a company with many vouchers: times printed, not asserted.

    python3 bench/server_invoice_save.py          VOUCHERS=100000 SAVES=200 python3 bench/server_invoice_save.py

Runs the built server ($TAVRELLO_BUILD_DIR/bin, default build/bin) on a free loopback port and
a fresh temporary data folder, creates a company with 200 parties and 50 items, then:

  1. books VOUCHERS sales invoices in bulk, straight into the company file with SQLite
     (server stopped): each with its party, sales and output tax postings, one goods line, its
     stock movement, its bill reference, and the ledger and item day totals recomputed from
     them, the way the server keeps them. Posting 100,000 one by one through the API would
     take most of an hour of synced commits; the bulk write takes seconds and leaves the same
     rows.
  2. restarts the server and saves SAVES invoices of 20 goods lines plus freight through
     POST /api/vouchers/sales, one at a time, numbered by the server (empty vch_no), and
     prints the median and 99th percentile of the answer time.
"""

import http.client
import json
import os
import random
import shutil
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOUCHERS = int(os.environ.get("VOUCHERS", "100000"))
SAVES = int(os.environ.get("SAVES", "200"))
PARTIES = 200
ITEMS = 50


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Client:
    def __init__(self, port):
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
        self.headers = {}

    def call(self, method, path, body=None):
        headers = dict(self.headers)
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            headers["Content-Type"] = "application/json"
        self.conn.request(method, path, body=data, headers=headers)
        answer = json.loads(self.conn.getresponse().read())
        if not answer.get("success"):
            raise SystemExit(f"{method} {path} failed: {answer.get('message')}")
        return answer


class Server:
    def __init__(self, binary, data_dir):
        self.port = free_port()
        env = {k: v for k, v in os.environ.items() if not k.startswith("TAVRELLO_")}
        self.process = subprocess.Popen([binary, "--port", str(self.port), "--host", "127.0.0.1",
                                         "--data-dir", data_dir],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        self.process.stdout.readline()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def bulk_sales(db_path, vouchers):
    """VOUCHERS sales invoices written with the rows the server writes for one."""
    db = sqlite3.connect(db_path)
    cur = db.cursor()
    one = lambda sql, *args: cur.execute(sql, args).fetchone()[0]
    type_id = one("SELECT voucher_type_id FROM voucher_types WHERE name = 'Sales'")
    sales = one("SELECT ledger_id FROM ledgers WHERE system_key = 'sales'")
    cgst = one("SELECT ledger_id FROM ledgers WHERE system_key = 'output_cgst'")
    sgst = one("SELECT ledger_id FROM ledgers WHERE system_key = 'output_sgst'")
    hub = one("SELECT hub_id FROM hubs WHERE is_default = 1")
    parties = [r[0] for r in cur.execute("SELECT ledger_id FROM ledgers WHERE name LIKE 'Party %'")]
    items = [(r[0], r[1]) for r in cur.execute("SELECT item_id, name FROM items")]
    rng = random.Random(11)
    cur.execute("BEGIN")
    for n in range(vouchers):
        day = n * 365 // vouchers
        month, rest = divmod(day, 30)
        month = min(month, 11)
        year = 2025 if month < 9 else 2026
        date = f"{year}-{(month + 3) % 12 + 1:02d}-{min(rest, 27) + 1:02d}"
        party = rng.choice(parties)
        item_id, item_name = rng.choice(items)
        qty = rng.randint(1, 20)
        rate = rng.randint(10, 2000)
        taxable = qty * rate * 100
        half = taxable * 9 // 100
        tax = 2 * half
        total = taxable + tax
        vch_no = f"TAV/{n + 1:03d}/2025-26"
        cur.execute("INSERT INTO vouchers (voucher_type_id, vch_no, date, hub_id, status, extra, party_ledger_id, "
                    "total_paise, narration, place_of_supply, created_by, created_at, updated_at) "
                    "VALUES (?, ?, ?, ?, 'normal', '{}', ?, ?, '', '23', 'bench', '', '')",
                    (type_id, vch_no, date, hub, party, total))
        vid = cur.lastrowid
        cur.executemany("INSERT INTO postings (voucher_id, ledger_id, date, amount_paise) VALUES (?, ?, ?, ?)",
                        [(vid, party, date, total), (vid, sales, date, -taxable), (vid, cgst, date, -half),
                         (vid, sgst, date, -half)])
        cur.execute("INSERT INTO voucher_lines (voucher_id, line_no, kind, item_id, name, unit, qty_milli, "
                    "rate_centipaise, gst_rate_centi, taxable_paise, cgst_paise, sgst_paise) "
                    "VALUES (?, 1, 'item', ?, ?, 'Nos', ?, ?, 1800, ?, ?, ?)",
                    (vid, item_id, item_name, qty * 1000, rate * 10000, taxable, half, half))
        cur.execute("INSERT INTO stock_movements (voucher_id, item_id, hub_id, date, qty_milli, value_paise) "
                    "VALUES (?, ?, ?, ?, ?, ?)", (vid, item_id, hub, date, -qty * 1000, -taxable))
        cur.execute("INSERT INTO bill_refs (voucher_id, ledger_id, ref_type, ref_no, date, amount_paise) "
                    "VALUES (?, ?, 'New Ref', ?, ?, ?)", (vid, party, vch_no, date, total))
    # The day totals, from the rows just written, added to what is there.
    cur.execute("INSERT INTO ledger_day_totals (ledger_id, date, amount_paise) "
                "SELECT ledger_id, date, SUM(amount_paise) FROM postings WHERE voucher_id IN "
                "(SELECT voucher_id FROM vouchers WHERE created_by = 'bench') GROUP BY ledger_id, date "
                "ON CONFLICT (ledger_id, date) DO UPDATE SET amount_paise = amount_paise + excluded.amount_paise")
    cur.execute("INSERT INTO item_day_totals (item_id, hub_id, date, qty_milli, value_paise) "
                "SELECT item_id, hub_id, date, SUM(qty_milli), SUM(value_paise) FROM stock_movements "
                "WHERE voucher_id IN (SELECT voucher_id FROM vouchers WHERE created_by = 'bench') "
                "GROUP BY item_id, hub_id, date ON CONFLICT (item_id, hub_id, date) DO UPDATE SET "
                "qty_milli = qty_milli + excluded.qty_milli, value_paise = value_paise + excluded.value_paise")
    db.commit()
    db.close()


def twenty_line_invoice(rng, item_names, n):
    lines, taxable_paise, tax_paise = [], 0, 0
    for i in range(20):
        qty, rate = rng.randint(1, 9), rng.randint(10, 500)
        lines.append({"item_name": item_names[(n + i) % len(item_names)], "qty": qty, "unit": "Nos",
                      "rate": rate, "tax_percent": 18, "discount_percent": 0, "total": qty * rate})
        taxable_paise += qty * rate * 100
        tax_paise += qty * rate * 18
    lines.append({"item_name": "Freight Charges", "qty": 1, "unit": "L/S", "rate": 0, "tax_percent": 0,
                  "total": 0, "is_rcm": 0})
    lines[-1]["rate"] = lines[-1]["total"] = 150
    total = (taxable_paise + tax_paise + 150 * 100 + 150 * 18) / 100  # freight spread, taxed at 18 %
    return lines, round(total, 2)


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(build, "bin", "tavrello-server")
    work = tempfile.mkdtemp(prefix="tavrello-bench-")
    data_dir = os.path.join(work, "data")
    server = Server(binary, data_dir)
    try:
        client = Client(server.port)
        client.call("POST", "/api/company", {"company_name": "Bench Invoices", "books_begin_from": "2025-04-01",
                                             "state": "Madhya Pradesh",
                                             "admin_username": "asha", "admin_password": "secret-1"})
        login = lambda c: c.call("POST", "/api/login", {"username": "asha", "password": "secret-1",
                                                        "company_id": 1})["token"]
        client.headers = {"Authorization": "Bearer " + login(client)}
        for n in range(PARTIES):
            client.call("POST", "/api/ledgers", {"company_id": 1, "ledger_name": f"Party {n:04d}",
                                                 "group_name": "Sundry Debtors", "state": "Madhya Pradesh"})
        client.call("POST", "/api/ledgers", {"company_id": 1, "ledger_name": "Freight Charges",
                                             "group_name": "Indirect Incomes"})
        for n in range(ITEMS):
            client.call("POST", "/api/items", {"company_id": 1, "item_name": f"Item {n:03d}", "gst_rate": 18})
        server.stop()

        start = time.perf_counter()
        bulk_sales(os.path.join(data_dir, "Company_1.db"), VOUCHERS)
        print(f"bulk write      {VOUCHERS} sales vouchers in {time.perf_counter() - start:.1f} s (SQLite, server stopped)")

        server = Server(binary, data_dir)
        client = Client(server.port)
        client.headers = {"Authorization": "Bearer " + login(client)}
        rng = random.Random(5)
        item_names = [f"Item {n:03d}" for n in range(ITEMS)]
        samples = []
        for n in range(SAVES):
            lines, total = twenty_line_invoice(rng, item_names, n)
            body = {"company_id": 1, "hub_id": 1, "vch_type": "Sales", "vch_no": "",
                    "party_name": f"Party {n % PARTIES:04d}", "ledger_id": None, "total_amount": total,
                    "voucher_date": "2026-03-20", "items": lines, "narration": "bench", "edit_vch_no": None}
            start = time.perf_counter()
            client.call("POST", "/api/vouchers/sales", body)
            samples.append((time.perf_counter() - start) * 1000)
        samples.sort()
        p99 = samples[min(len(samples) - 1, int(len(samples) * 0.99))]
        print(f"invoice save    20 goods lines + freight, {VOUCHERS} vouchers in the books: "
              f"median {statistics.median(samples):.2f} ms   p99 {p99:.2f} ms   max {samples[-1]:.2f} ms "
              f"({len(samples)} saves)")
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
