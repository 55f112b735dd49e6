#!/usr/bin/env bash
# Runs every benchmark against the current build (make build first) and prints the figures.
set -u
cd "$(dirname "$0")/.."
echo "== server: start, stop, requests per second, memory"
python3 bench/server_probe.py
echo
echo "== server: company creation, login, session lookup, backup"
python3 bench/server_accounts.py
echo
echo "== server: voucher saves, ledger list, trial balance, next number"
python3 bench/server_books.py
echo
echo "== shell: start to first paint, close, memory"
bash bench/shell_start.sh
