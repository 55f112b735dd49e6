#!/usr/bin/env python3
"""The big reports on generated books: times and server memory printed, not asserted.

    python3 bench/server_reports.py                 SIZES=100000,1000000 python3 bench/server_reports.py

For each size in SIZES (default 100000): starts the built server ($TAVRELLO_BUILD_DIR/bin,
default build/bin) on a fresh temporary data folder, creates a company through the API, stops
the server, writes the books with bench's generator (tavrello_generate_books: the store's own
posting code, one transaction per 10,000 vouchers; two financial years, 300 debtors with one
busy customer, 120 creditors, 300 items), starts the server again and times:

  day book        GET /api/reports/daybook for one month (October 2025)
  ledger          POST /api/reports/ledger, the busiest customer over the year 2025-26
  final accounts  POST /api/reports/final-accounts over the year 2025-26

BOOKS_DIR=<folder> keeps the generated books there (one sub-folder per size) and reuses them on
the next run, so a 1M book is generated once; bench/server_gst.py reads the same folders.

Each call runs once cold (first after the start) and then RUNS times (default 5). The server's
resident memory (VmRSS) is sampled every few milliseconds while each report runs; the peak is
printed beside the time, and so is the CPU time the server spent on the call (user + system,
from /proc), which stays meaningful when other work shares the machine.
"""

import http.client
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = [int(s) for s in os.environ.get("SIZES", "100000").split(",") if s]
RUNS = int(os.environ.get("RUNS", "5"))
BUSY_PARTY = "Busy Mart (Main Customer)"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Client:
    def __init__(self, port):
        self.port = port
        self.headers = {}

    def call(self, method, path, body=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=600)
        headers = dict(self.headers)
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            headers["Content-Type"] = "application/json"
        conn.request(method, path, body=data, headers=headers)
        raw = conn.getresponse().read()
        conn.close()
        return len(raw), json.loads(raw)


def cpu_ms(pid):
    """User + system CPU time the process has used, in milliseconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class PeakMemory:
    """Samples the server's VmRSS while a call runs."""

    def __init__(self, pid):
        self.pid = pid
        self.peak = 0
        self.running = False

    def __enter__(self):
        self.running = True
        self.peak = rss_kib(self.pid)
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()
        return self

    def sample(self):
        while self.running:
            self.peak = max(self.peak, rss_kib(self.pid))
            time.sleep(0.002)

    def __exit__(self, *exc):
        self.running = False
        self.thread.join()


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


def login(client):
    _, answer = client.call("POST", "/api/login", {"username": "asha", "password": "secret-1", "company_id": 1})
    client.headers = {"Authorization": "Bearer " + answer["token"]}


def measure(name, server, client, method, path, body=None):
    samples, cpu, peaks, size = [], [], [], 0
    for run in range(RUNS + 1):
        with PeakMemory(server.process.pid) as memory:
            start, start_cpu = time.perf_counter(), cpu_ms(server.process.pid)
            size, answer = client.call(method, path, body)
            ms = (time.perf_counter() - start) * 1000
            used = cpu_ms(server.process.pid) - start_cpu
        if not answer.get("success"):
            print(f"{name:<15} not available: {answer.get('message')}")
            return
        if run == 0:
            cold = ms
        else:
            samples.append(ms)
            cpu.append(used)
        peaks.append(memory.peak)
    print(f"{name:<15} cold {cold:8.1f} ms   warm median {statistics.median(samples):8.1f} ms   "
          f"max {max(samples):8.1f}   server CPU median {statistics.median(cpu):8.1f} ms   "
          f"answer {size / 1e6:5.2f} MB   peak VmRSS {max(peaks) / 1024:6.1f} MiB")


def generate_books(binary, generator, data_dir, vouchers):
    """A company made through the API, then the generator's vouchers written into its file."""
    server = Server(binary, data_dir)
    client = Client(server.port)
    client.call("POST", "/api/company", {"company_name": "Bench Big Books", "books_begin_from": "2024-04-01",
                                         "company_type": "Trading", "state": "Madhya Pradesh",
                                         "gstin": "23AAHCV5512K1ZA",
                                         "admin_username": "asha", "admin_password": "secret-1"})
    server.stop()
    start = time.perf_counter()
    subprocess.run([generator, os.path.join(data_dir, "Company_1.db"), str(vouchers)], check=True)
    print(f"generation      {time.perf_counter() - start:9.1f} s wall")
    # Written last: a folder without it was cut off while generating and is made again.
    open(os.path.join(data_dir, "generated"), "w").close()


def books_folder(binary, generator, vouchers):
    """(work folder to remove afterwards or None, data folder with the books of this size)."""
    keep = os.environ.get("BOOKS_DIR")
    if not keep:
        work = tempfile.mkdtemp(prefix="tavrello-reports-")
        data_dir = os.path.join(work, "data")
        generate_books(binary, generator, data_dir, vouchers)
        return work, data_dir
    data_dir = os.path.join(keep, f"books-{vouchers}")
    if not os.path.exists(os.path.join(data_dir, "generated")):
        shutil.rmtree(data_dir, ignore_errors=True)
        generate_books(binary, generator, data_dir, vouchers)
    else:
        print(f"books           reused from {data_dir}")
    return None, data_dir


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = books_folder(binary, generator, vouchers)
    try:
        size = sum(os.path.getsize(os.path.join(data_dir, f)) for f in os.listdir(data_dir))
        print(f"data folder     {size / 1e6:9.1f} MB")

        server = Server(binary, data_dir)
        client = Client(server.port)
        login(client)
        print(f"server idle     VmRSS {rss_kib(server.process.pid) / 1024:.1f} MiB")
        _, ledgers = client.call("GET", "/api/ledgers/all/1")
        busy = next(l["ledger_id"] for l in ledgers["data"] if l["ledger_name"] == BUSY_PARTY)

        measure("day book", server, client, "GET",
                "/api/reports/daybook?company_id=1&from=2025-10-01&to=2025-10-31&hub_id=ALL")
        measure("ledger", server, client, "POST", "/api/reports/ledger",
                {"company_id": 1, "ledger_id": busy, "party_name": BUSY_PARTY,
                 "from_date": "2025-04-01", "to_date": "2026-03-31"})
        measure("final accounts", server, client, "POST", "/api/reports/final-accounts",
                {"company_id": 1, "from_date": "2025-04-01", "to_date": "2026-03-31", "hub_id": "ALL"})
        print(f"server after    VmRSS {rss_kib(server.process.pid) / 1024:.1f} MiB")
        server.stop()
    finally:
        if work:
            shutil.rmtree(work, ignore_errors=True)


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = os.path.join(build, "bin", "tavrello-server")
    generator = os.path.join(build, "bin", "tavrello_generate_books")
    for path in (binary, generator):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the server and its tests first")
    for vouchers in SIZES:
        run_size(binary, generator, vouchers)


if __name__ == "__main__":
    main()
