#!/usr/bin/env python3
"""GST returns on generated books: times and server memory printed, not asserted.

    python3 bench/server_gst.py                 SIZES=20000 python3 bench/server_gst.py
    BOOKS_DIR=/var/tmp/tavrello-books SIZES=1000000 python3 bench/server_gst.py

For each size in SIZES (default 100000) the books are those of bench/server_reports.py (same
generator, same company with a GSTIN in Madhya Pradesh, two financial years): generated in a
temporary folder, or with BOOKS_DIR=<folder> kept in <folder>/books-<size> and reused when
already there (a folder cut off while generating is made again). Then, for one month (October
2025), it times:

  gst report      POST /api/reports/gst (both sides' documents and the HSN summary)
  GSTR-1 file     POST /api/reports/gst/json, type GSTR1
  GSTR-3B file    POST /api/reports/gst/json, type GSTR3B

Each call runs once cold and then RUNS times (default 5); the median, the server's CPU time and
its peak resident memory are printed as in server_reports.py.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_reports as books  # noqa: E402  (shares the generator, server and timing helpers)

MONTH = {"from_date": "2025-10-01", "to_date": "2025-10-31"}


class FileClient(books.Client):
    """The return file call answers the bare file on success: wrap it as an envelope for measure()."""

    def call(self, method, path, body=None):
        size, answer = super().call(method, path, body)
        if path.endswith("/gst/json") and "success" not in answer:
            return size, {"success": True, "data": answer}
        return size, answer


def run_size(binary, generator, vouchers):
    print(f"-- {vouchers:,} vouchers")
    work, data_dir = books.books_folder(binary, generator, vouchers)
    try:
        server = books.Server(binary, data_dir)
        client = FileClient(server.port)
        books.login(client)
        print(f"server idle     VmRSS {books.rss_kib(server.process.pid) / 1024:.1f} MiB")
        _, report = client.call("POST", "/api/reports/gst", dict(MONTH, company_id=1))
        if report.get("success"):
            data = report["data"]
            print(f"october         {len(data['gstr1'])} outward, {len(data['gstr2'])} inward documents, "
                  f"{len(data['hsn_summary'])} HSN rows")
        books.measure("gst report", server, client, "POST", "/api/reports/gst", dict(MONTH, company_id=1))
        books.measure("GSTR-1 file", server, client, "POST", "/api/reports/gst/json", dict(MONTH, type="GSTR1"))
        books.measure("GSTR-3B file", server, client, "POST", "/api/reports/gst/json", dict(MONTH, type="GSTR3B"))
        print(f"server after    VmRSS {books.rss_kib(server.process.pid) / 1024:.1f} MiB")
        server.stop()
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
