#!/usr/bin/env bash
# Runs the browser tests inside a private network namespace, so the UI's fixed
# port 5000 and the static server's 4173 never meet other programs on this
# machine. Inside it only loopback exists, and all of 127/8 is on it.
# Usage: e2e/run.sh [test files...]   (default: every e2e/*.test.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."

ui_dist="${TAVRELLO_UI_DIST:-build/ui-dist}"
if [ ! -f "$ui_dist/index.html" ]; then
  echo "e2e: $ui_dist/index.html is missing; run 'npm run build' first" >&2
  exit 1
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then files=(e2e/*.test.mjs); fi

# As root a plain network namespace will do; others need a user namespace too.
namespace=(unshare -n)
if [ "$(id -u)" -ne 0 ]; then namespace=(unshare -rn); fi

# One file at a time: every file uses the same two ports.
exec "${namespace[@]}" bash -c \
  'ip link set lo up && exec node --test --test-concurrency=1 --test-reporter=tap "$@"' \
  e2e-run "${files[@]}"
