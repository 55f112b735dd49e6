#!/usr/bin/env python3
"""Companies, logins and backups on tavrello-server: times printed, not asserted.

    python3 bench/server_accounts.py                 RUNS=10 python3 bench/server_accounts.py
    python3 bench/server_accounts.py path/to/tavrello-server

Takes the built server ($TAVRELLO_BUILD_DIR/bin, default build/bin) and runs it on a free
loopback port with a fresh temporary data folder.

  create        POST /api/company (two argon2id hashes and a whole company file)
  login         POST /api/login, one at a time
  login x8      eight logins sent at once: at most two hash checks run together, so the
                wall time shows the queue rather than 8 x 64 MiB of memory
  session       GET /api/session with a token (the user is looked up in the company file)
  export/import GET /api/backup/export and POST /api/backup/import of a fresh company
  memory        VmHWM (peak resident) of the server after all of it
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
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = int(os.environ.get("RUNS", "5"))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def call(port, method, path, body=None, headers=None, raw=False):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    headers = dict(headers or {})
    if body is not None and not isinstance(body, bytes):
        body = json.dumps(body).encode()
        headers["Content-Type"] = "application/json"
    conn.request(method, path, body=body, headers=headers)
    answer = conn.getresponse()
    data = answer.read()
    conn.close()
    return data if raw else json.loads(data)


def timed(fn):
    start = time.perf_counter()
    result = fn()
    return (time.perf_counter() - start) * 1000, result


def show(name, samples):
    print(f"{name:<14} median {statistics.median(samples):8.1f} ms   min {min(samples):8.1f}   "
          f"max {max(samples):8.1f}   ({len(samples)} runs)")


def main():
    build = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(build, "bin", "tavrello-server")
    work = tempfile.mkdtemp(prefix="tavrello-bench-")
    port = free_port()
    env = {k: v for k, v in os.environ.items() if not k.startswith("TAVRELLO_")}
    env["XDG_DATA_HOME"] = os.path.join(work, "xdg")
    server = subprocess.Popen([binary, "--port", str(port), "--host", "127.0.0.1",
                               "--data-dir", os.path.join(work, "data")],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        server.stdout.readline()  # "tavrello-server listening on ..."
        record = {"company_name": "Bench Traders", "books_begin_from": "2025-04-01",
                  "admin_username": "asha", "admin_password": "secret-1"}
        creations = [timed(lambda: call(port, "POST", "/api/company", record)) for _ in range(RUNS)]
        show("create", [ms for ms, _ in creations])
        company = creations[0][1]["data"]["company_id"]
        login = {"username": "asha", "password": "secret-1", "company_id": company}
        logins = [timed(lambda: call(port, "POST", "/api/login", login)) for _ in range(RUNS)]
        show("login", [ms for ms, _ in logins])

        def burst():
            threads = [threading.Thread(target=call, args=(port, "POST", "/api/login", login)) for _ in range(8)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        show("login x8", [timed(burst)[0] for _ in range(max(1, RUNS // 2))])

        token = {"Authorization": "Bearer " + logins[0][1]["token"]}
        for _ in range(50):  # warm the connection pool
            call(port, "GET", "/api/session", headers=token)
        batches = []
        for _ in range(RUNS):
            ms, _ = timed(lambda: [call(port, "GET", "/api/session", headers=token) for _ in range(200)])
            batches.append(ms / 200)
        show("session", batches)

        exports = [timed(lambda: call(port, "GET", f"/api/backup/export?company_id={company}",
                                      headers=token, raw=True)) for _ in range(RUNS)]
        show("export", [ms for ms, _ in exports])
        backup = exports[0][1]
        boundary = uuid.uuid4().hex
        body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"backupFile\"; "
                f"filename=\"b.tav\"\r\nContent-Type: application/octet-stream\r\n\r\n").encode() + backup + \
               f"\r\n--{boundary}--\r\n".encode()
        headers = {"Content-Type": f"multipart/form-data; boundary={boundary}"}
        show("import", [timed(lambda: call(port, "POST", "/api/backup/import", body, headers))[0]
                        for _ in range(RUNS)])
        print(f"backup size    {len(backup) / 1024:.1f} KiB (a fresh company)")
        with open(f"/proc/{server.pid}/status") as status:
            for line in status:
                if line.startswith(("VmHWM", "VmRSS")):
                    print(f"{line.split(':')[0]:<14} {line.split(':')[1].strip()}")
    finally:
        server.terminate()
        server.wait(timeout=30)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
