#!/usr/bin/env python3
"""tavrello-server start-up, request throughput and memory, printed (not asserted).

    python3 bench/server_probe.py                 RUNS=7 DURATION=20s python3 bench/server_probe.py
    python3 bench/server_probe.py path/to/tavrello-server

Builds nothing: it takes the built server ($TAVRELLO_BUILD_DIR/bin, default build/bin),
and runs it on a free loopback port with a fresh temporary data folder.

  start     launch -> first 2xx answer to GET / (RUNS times; the first run also creates
            the installation file, later runs reuse it)
  stop      SIGTERM -> process exited (same runs)
  wrk       wrk -t2 -c50 on GET / and on GET /api/session with a valid token (minted here
            from installation.json with Python's hmac, like any HS256 client would)
  memory    VmRSS of the server when idle, and VmRSS / VmHWM (peak) after the load

wrk and the server share this machine's cores, so the request rates compare runs on the
same machine; they are not the server's capacity.
"""

import base64
import hashlib
import hmac
import http.client
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = int(os.environ.get("RUNS", "5"))
DURATION = os.environ.get("DURATION", "10s")
CONNECTIONS = os.environ.get("CONNECTIONS", "50")


def server_binary():
    if len(sys.argv) > 1:
        return os.path.abspath(sys.argv[1])
    build_dir = os.environ.get("TAVRELLO_BUILD_DIR", os.path.join(ROOT, "build"))
    return os.path.join(build_dir, "bin", "tavrello-server")


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def probe(port):
    """Status of GET /, or None while nothing answers."""
    try:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=2)
        connection.request("GET", "/")
        status = connection.getresponse().status
        connection.close()
        return status
    except OSError:
        return None


def start_server(binary, port, data_dir):
    return subprocess.Popen(
        [binary, "--port", str(port), "--data-dir", data_dir, "--host", "127.0.0.1"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        env={k: v for k, v in os.environ.items() if not k.startswith("TAVRELLO_")},
    )


def wait_until_answering(process, port, limit_seconds=30):
    deadline = time.monotonic() + limit_seconds
    while time.monotonic() < deadline:
        status = probe(port)
        if status is not None and 200 <= status < 300:
            return True
        if process.poll() is not None:
            return False
        time.sleep(0.0005)
    return False


def stop_server(process):
    started = time.perf_counter()
    process.send_signal(signal.SIGTERM)
    code = process.wait(timeout=30)
    return (time.perf_counter() - started) * 1000, code


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def mint_token(data_dir, lifetime_seconds=3600):
    with open(os.path.join(data_dir, "installation.json")) as f:
        key = base64.b64decode(json.load(f)["token_key"])
    now = int(time.time())
    header = b64url(json.dumps({"alg": "HS256", "typ": "JWT"}, separators=(",", ":")).encode())
    payload = b64url(json.dumps({"sub": "bench", "cid": 1, "role": "Admin", "iat": now,
                                 "exp": now + lifetime_seconds}, separators=(",", ":")).encode())
    signature = hmac.new(key, f"{header}.{payload}".encode(), hashlib.sha256).digest()
    return f"{header}.{payload}.{b64url(signature)}"


def memory(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM", "Threads"):
                figures[name] = value.strip()
    return figures


def run_wrk(url, headers=()):
    command = ["wrk", "-t2", f"-c{CONNECTIONS}", f"-d{DURATION}", "--latency", url]
    for header in headers:
        command[1:1] = ["-H", header]
    output = subprocess.run(command, capture_output=True, text=True, check=True).stdout

    def find(pattern):
        match = re.search(pattern, output, re.MULTILINE)
        return match.group(1) if match else "?"

    return {
        "req/s": find(r"^Requests/sec:\s+(\S+)"),
        "avg": find(r"^\s+Latency\s+(\S+)"),
        "p50": find(r"^\s+50%\s+(\S+)"),
        "p99": find(r"^\s+99%\s+(\S+)"),
        "non-2xx": find(r"Non-2xx or 3xx responses:\s+(\d+)") if "Non-2xx" in output else "0",
        "errors": find(r"(Socket errors:.*)$") if "Socket errors" in output else "none",
    }


def main():
    binary = server_binary()
    if not os.access(binary, os.X_OK):
        sys.exit(f"no server at {binary}; build it first (cmake --build build)")
    if shutil.which("wrk") is None:
        sys.exit("wrk is not installed (apt-get install wrk)")

    work = tempfile.mkdtemp(prefix="tavrello-bench-")
    process = None
    try:
        data_dir = os.path.join(work, "data")
        print(f"server: {binary}")
        print(f"\nstart -> first 2xx on GET /, and SIGTERM -> exit ({RUNS} runs, one data folder)")
        starts, stops = [], []
        for run in range(1, RUNS + 1):
            port = free_port()
            began = time.perf_counter()
            process = start_server(binary, port, data_dir)
            if not wait_until_answering(process, port):
                sys.exit("the server did not answer")
            start_ms = (time.perf_counter() - began) * 1000
            stop_ms, code = stop_server(process)
            process = None
            starts.append(start_ms)
            stops.append(stop_ms)
            note = "  (creates installation.json)" if run == 1 else ""
            print(f"  run {run}: start {start_ms:7.1f} ms   stop {stop_ms:6.1f} ms   exit {code}{note}")
        print(f"  median: start {statistics.median(starts):7.1f} ms   stop {statistics.median(stops):6.1f} ms")

        port = free_port()
        process = start_server(binary, port, data_dir)
        if not wait_until_answering(process, port):
            sys.exit("the server did not answer")
        idle = memory(process.pid)
        token = mint_token(data_dir)
        base = f"http://127.0.0.1:{port}"
        print(f"\nwrk -t2 -c{CONNECTIONS} -d{DURATION} (wrk and server on the same cores)")
        for name, url, headers in (
            ("GET /", base + "/", ()),
            ("GET /api/session", base + "/api/session", (f"Authorization: Bearer {token}",)),
        ):
            figures = run_wrk(url, headers)
            print(f"  {name:<17} {figures['req/s']:>10} req/s   latency avg {figures['avg']:>8}"
                  f"  p50 {figures['p50']:>8}  p99 {figures['p99']:>8}   non-2xx {figures['non-2xx']}"
                  f"   socket errors: {figures['errors']}")
        loaded = memory(process.pid)
        print("\nmemory of tavrello-server")
        print(f"  idle after start: VmRSS {idle['VmRSS']}, threads {idle['Threads']}")
        print(f"  after the load:   VmRSS {loaded['VmRSS']}, peak VmHWM {loaded['VmHWM']}, "
              f"threads {loaded['Threads']}")
        stop_ms, code = stop_server(process)
        process = None
        print(f"\nstop after the load: {stop_ms:.1f} ms, exit {code}")
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
