#!/usr/bin/env python3
"""Reading a bill photo and a year's bank statement offline: times and memory printed, not asserted.

    python3 bench/server_scanner.py          RUNS=5 LINES_PER_DAY=3 python3 bench/server_scanner.py

Runs the built server ($TAVRELLO_BUILD_DIR/bin, default build/bin) on a free loopback port and a
fresh temporary data folder, creates a company, then:

  1. renders a one-page A4 bill (200 dpi, greyscale) with ImageMagick and saves it as a JPEG,
     as a phone photo of a printed bill would arrive, and sends it RUNS times to
     POST /api/smart/scan-bill (character recognition with the English and Hindi data);
  2. writes a 12-month CSV statement in the HDFC layout (LINES_PER_DAY lines a day, running
     balance) and sends it RUNS times to POST /api/smart/scan-bank, then posts all its lines
     once through POST /api/smart/post-bank-entries;
  3. prints the median answer times, and the server's peak resident memory (VmHWM) after each
     stage, beside its resident memory before the first scan.
"""

import http.client
import json
import os
import random
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = int(os.environ.get("RUNS", "5"))
LINES_PER_DAY = int(os.environ.get("LINES_PER_DAY", "3"))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

BILL = [
    "TAX INVOICE",
    "Shree Ganesh Hardware",
    "12 MG Road, Bhopal",
    "GSTIN: 27AAPFU0939F1ZV",
    "Invoice No: SGH-2026-501   Invoice Date: 05/11/2026",
    "Sr  Description       HSN    Qty     Rate     Amount",
    "1   Steel Bolts M8    7318   100    12.50   1,250.00",
    "2   Hex Nuts M8       7318   200     3.75     750.00",
    "3   Washers M8        7318   500     0.40     200.00",
    "4   Anchor Fasteners  7318    50     6.00     300.00",
    "Taxable Value                              2,500.00",
    "IGST @ 18%                                   450.00",
    "Grand Total                                2,950.00",
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Client:
    def __init__(self, port):
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=300)
        self.headers = {}

    def send(self, method, path, data, content_type):
        headers = dict(self.headers)
        headers["Content-Type"] = content_type
        self.conn.request(method, path, body=data, headers=headers)
        answer = json.loads(self.conn.getresponse().read())
        if not answer.get("success"):
            raise SystemExit(f"{method} {path} failed: {answer.get('message')}")
        return answer

    def call(self, method, path, body):
        return self.send(method, path, json.dumps(body).encode(), "application/json")

    def upload(self, path, field, name, content):
        boundary = uuid.uuid4().hex
        body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{field}\"; filename=\"{name}\"\r\n"
                f"Content-Type: application/octet-stream\r\n\r\n").encode() + content + \
               f"\r\n--{boundary}--\r\n".encode()
        return self.send("POST", path, body, f"multipart/form-data; boundary={boundary}")


def memory_kb(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def render_bill(folder):
    png = os.path.join(folder, "bill.png")
    jpeg = os.path.join(folder, "bill.jpg")
    subprocess.run(["convert", "-size", "1654x2339", "xc:white", "-font", FONT, "-pointsize", "30",
                    "-fill", "black", "-annotate", "+90+140", "\n".join(BILL).replace("%", "%%"),
                    "-colorspace", "Gray", "-depth", "8", png], check=True)
    subprocess.run(["convert", png, "-quality", "85", jpeg], check=True)
    with open(jpeg, "rb") as f:
        return f.read()


def year_statement():
    random.seed(7)
    rows = ["Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit Amt.,Closing Balance"]
    balance = 500000_00
    day = time.mktime((2025, 4, 1, 12, 0, 0, 0, 0, -1))
    for _ in range(365):
        stamp = time.strftime("%d/%m/%y", time.localtime(day))
        for n in range(LINES_PER_DAY):
            paise = random.randint(100_00, 50000_00)
            out = random.random() < 0.5
            balance += -paise if out else paise
            amount = f"{paise // 100}.{paise % 100:02d}"
            party = random.choice(["RAMESH KUMAR", "SHARMA TRADERS", "GUPTA ESTATES", "AGARWAL KIRANA"])
            rows.append(f"{stamp},UPI-{party}-{random.randint(10**9, 10**10)},R{random.randint(10**6, 10**7)},{stamp},"
                        f"{amount if out else ''},{'' if out else amount},{rupees(balance)}")
        day += 86400
    return ("\n".join(rows) + "\n").encode(), len(rows) - 1


def rupees(paise):
    sign = "-" if paise < 0 else ""
    return f"{sign}{abs(paise) // 100}.{abs(paise) % 100:02d}"


def cpu_ms(pid):
    """The server's user + system CPU time so far: less swayed than wall time by a busy machine."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def median_ms(action, pid):
    """Median wall and server CPU milliseconds of RUNS calls, and the last answer."""
    times, cpu = [], []
    for _ in range(RUNS):
        start, cpu_start = time.perf_counter(), cpu_ms(pid)
        answer = action()
        times.append((time.perf_counter() - start) * 1000)
        cpu.append(cpu_ms(pid) - cpu_start)
    return statistics.median(times), statistics.median(cpu), answer


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = os.path.join(build, "bin", "tavrello-server")
    if not os.path.exists(binary):
        sys.exit(f"no server at {binary}: run make build first")
    work = tempfile.mkdtemp(prefix="tavrello-bench-")
    port = free_port()
    env = {k: v for k, v in os.environ.items() if not k.startswith("TAVRELLO_")}
    server = subprocess.Popen([binary, "--port", str(port), "--host", "127.0.0.1", "--data-dir",
                               os.path.join(work, "data")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    server.stdout.readline()
    try:
        client = Client(port)
        client.call("POST", "/api/company", {"company_name": "Bench Scanner", "books_begin_from": "2025-04-01",
                                             "state": "Madhya Pradesh",
                                             "admin_username": "asha", "admin_password": "secret-1"})
        token = client.call("POST", "/api/login", {"username": "asha", "password": "secret-1", "company_id": 1})["token"]
        client.headers = {"Authorization": "Bearer " + token}
        client.call("POST", "/api/ledgers", {"company_id": 1, "ledger_name": "HDFC Current",
                                             "group_name": "Bank Accounts"})
        for party in ["Ramesh Kumar", "Sharma Traders", "Agarwal Kirana"]:
            client.call("POST", "/api/ledgers", {"company_id": 1, "ledger_name": party, "group_name": "Sundry Debtors"})
        rss_before = memory_kb(server.pid, "VmRSS")

        photo = render_bill(work)
        bill_ms, bill_cpu, bill = median_ms(
            lambda: client.upload("/api/smart/scan-bill", "billImage", "bill.jpg", photo), server.pid)
        bill_peak = memory_kb(server.pid, "VmHWM")
        read = bill["parsedData"]
        print(f"bill photo ({len(photo) // 1024} KiB JPEG, 1654x2339): median {bill_ms:.0f} ms (server CPU {bill_cpu:.0f} ms) over {RUNS}; "
              f"read gstin={read['gstin']} total={read['total_amount']} checks_passed={read['checks_passed']}")

        csv, lines = year_statement()
        bank_ms, bank_cpu, bank = median_ms(
            lambda: client.upload("/api/smart/scan-bank", "statementFile", "year.csv", csv), server.pid)
        bank_peak = memory_kb(server.pid, "VmHWM")
        print(f"12-month CSV ({lines} lines, {len(csv) // 1024} KiB): median {bank_ms:.0f} ms (server CPU {bank_cpu:.0f} ms) over {RUNS}; "
              f"balance chain {bank['statement']['balance_chain']}")

        banks = client.send("GET", "/api/banking/ledgers?company_id=1", None, "application/json")["data"]
        entries = [{k: e[k] for k in ("date", "narration", "reference", "withdrawal", "deposit")} |
                   {"ledger_id": e["suggested_ledger_id"]} for e in bank["data"]]
        start = time.perf_counter()
        posted = client.call("POST", "/api/smart/post-bank-entries",
                             {"company_id": 1, "ledger_id": banks[0]["ledger_id"], "entries": entries})["data"]
        post_ms = (time.perf_counter() - start) * 1000
        print(f"posting the year's {posted['posted']} lines in one transaction: {post_ms:.0f} ms")
        print(f"server resident memory before scanning {rss_before / 1024:.1f} MiB; peak after the bill scans "
              f"{bill_peak / 1024:.1f} MiB; peak after the statement scans {bank_peak / 1024:.1f} MiB")
    finally:
        server.terminate()
        server.wait(timeout=30)
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
