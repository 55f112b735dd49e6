#!/usr/bin/env python3
"""The books on tavrello-server: times printed, not asserted.

    python3 bench/server_books.py            VOUCHERS=20000 LEDGERS=1000 python3 bench/server_books.py

Runs the built server ($TAVRELLO_BUILD_DIR/bin, default build/bin) with its test calls on a
free loopback port and a fresh temporary data folder, creates LEDGERS party ledgers with
openings, then posts VOUCHERS three-line vouchers (party, sales, output tax) through the
test call POST /api/test/post-voucher, one at a time (every save is a synced transaction).

  ledger create   POST /api/ledgers, one at a time
  voucher save    one voucher with its postings and day totals
  ledger list     GET /api/ledgers/all (live balances from the day totals)
  trial balance   POST /api/reports/final-accounts over everything posted
  next number     GET /api/vouchers/next-number (reads the type's numbers of the year)
"""

import http.client
import json
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOUCHERS = int(os.environ.get("VOUCHERS", "5000"))
LEDGERS = int(os.environ.get("LEDGERS", "500"))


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


def timed(fn):
    start = time.perf_counter()
    result = fn()
    return (time.perf_counter() - start) * 1000, result


def show(name, samples):
    samples = sorted(samples)
    p95 = samples[min(len(samples) - 1, int(len(samples) * 0.95))]
    print(f"{name:<15} median {statistics.median(samples):8.2f} ms   p95 {p95:8.2f}   "
          f"max {samples[-1]:8.2f}   ({len(samples)} runs)")


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(build, "bin", "tavrello-server")
    work = tempfile.mkdtemp(prefix="tavrello-bench-")
    port = free_port()
    env = {k: v for k, v in os.environ.items() if not k.startswith("TAVRELLO_")}
    env["TAVRELLO_TEST_ROUTES"] = "1"
    server = subprocess.Popen([binary, "--port", str(port), "--host", "127.0.0.1",
                               "--data-dir", os.path.join(work, "data")],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        server.stdout.readline()
        client = Client(port)
        client.call("POST", "/api/company", {"company_name": "Bench Books", "books_begin_from": "2025-04-01",
                                             "admin_username": "asha", "admin_password": "secret-1"})
        token = client.call("POST", "/api/login", {"username": "asha", "password": "secret-1",
                                                   "company_id": 1})["token"]
        client.headers = {"Authorization": "Bearer " + token}

        creates = []
        for n in range(LEDGERS):
            ms, answer = timed(lambda: client.call("POST", "/api/ledgers", {
                "company_id": 1, "ledger_name": f"Party {n:05d}", "group_name": "Sundry Debtors",
                "opening_balance": n % 997, "balance_type": "Dr" if n % 2 else "Cr"}))
            creates.append(ms)
        show("ledger create", creates)

        ledgers = {l["ledger_name"]: l["ledger_id"] for l in client.call("GET", "/api/ledgers/all/1")["data"]}
        parties = [ledgers[f"Party {n:05d}"] for n in range(LEDGERS)]
        sales, tax = ledgers["Sales Account"], ledgers["Output IGST"]
        rng = random.Random(7)
        saves = []
        for n in range(VOUCHERS):
            taxable = rng.randint(100, 100000)
            gst = round(taxable * 0.18, 2)
            date = f"2025-{4 + n * 12 // VOUCHERS:02d}-{1 + n % 28:02d}" if n * 12 // VOUCHERS < 9 else \
                f"2026-{n * 12 // VOUCHERS - 8:02d}-{1 + n % 28:02d}"
            body = {"company_id": 1, "voucher_type": "Sales", "vch_no": f"TAV/{n + 1:03d}/2025-26", "date": date,
                    "postings": [{"ledger_id": rng.choice(parties), "amount": round(taxable + gst, 2)},
                                 {"ledger_id": sales, "amount": -taxable},
                                 {"ledger_id": tax, "amount": -gst}]}
            ms, _ = timed(lambda: client.call("POST", "/api/test/post-voucher", body))
            saves.append(ms)
        show("voucher save", saves)

        show("ledger list", [timed(lambda: client.call("GET", "/api/ledgers/all/1"))[0] for _ in range(10)])
        show("trial balance", [timed(lambda: client.call("POST", "/api/reports/final-accounts",
                                                          {"company_id": 1, "to_date": "2026-03-31"}))[0]
                               for _ in range(10)])
        show("next number", [timed(lambda: client.call(
            "GET", "/api/vouchers/next-number?vch_type=Sales&company_id=1&date=2025-12-01"))[0] for _ in range(10)])
        size = sum(os.path.getsize(os.path.join(work, "data", f)) for f in os.listdir(os.path.join(work, "data")))
        print(f"data folder     {size / 1e6:.1f} MB for {LEDGERS} ledgers and {VOUCHERS} vouchers")
    finally:
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
