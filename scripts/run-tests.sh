#!/usr/bin/env bash
# Builds everything, runs every test suite, and ends with one line
# "N passed, N failed" summing all suites. Exits non-zero when anything failed.
#
# Each suite's own summary line is read back from its log:
#   ctest        "NN% tests passed, F tests failed out of T"
#   vitest       "Tests  F failed | P passed (T)"
#   node:test    "# pass P" / "# fail F"   (tap reporter; "ℹ pass" with spec)
#   shell smoke  "P passed, F failed"
# A suite that dies before printing its summary counts as one failure.
set -uo pipefail
cd "$(dirname "$0")/.."

export NO_COLOR=1 FORCE_COLOR=0 CI="${CI:-true}"
LOG_DIR="${TAVRELLO_TEST_LOGS:-build/test-logs}"
mkdir -p "$LOG_DIR"

total_pass=0
total_fail=0
summary=()

record() { # name pass fail seconds
  total_pass=$((total_pass + $2))
  total_fail=$((total_fail + $3))
  summary+=("$(printf '%-8s %4d passed, %d failed  (%d s)' "$1" "$2" "$3" "$4")")
}

strip_ansi() { sed -E 's/\x1b\[[0-9;]*[A-Za-z]//g'; }

parse_ctest() {
  local line; line=$(strip_ansi < "$1" | grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' | tail -1)
  [ -n "$line" ] || return 1
  local failed total
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  echo "$((total - failed)) $failed"
}

parse_vitest() {
  local line; line=$(strip_ansi < "$1" | grep -E '^\s*Tests\s+' | tail -1)
  [ -n "$line" ] || return 1
  local p f
  p=$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || echo 0)
  f=$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || echo 0)
  echo "${p:-0} ${f:-0}"
}

parse_node() {
  local clean; clean=$(strip_ansi < "$1")
  local p f
  p=$(grep -E '^(#|ℹ) pass [0-9]+' <<<"$clean" | tail -1 | grep -oE '[0-9]+$')
  f=$(grep -E '^(#|ℹ) fail [0-9]+' <<<"$clean" | tail -1 | grep -oE '[0-9]+$')
  [ -n "$p" ] && [ -n "$f" ] || return 1
  echo "$p $f"
}

parse_plain() {
  local line; line=$(strip_ansi < "$1" | grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' | tail -1)
  [ -n "$line" ] || return 1
  sed -E 's/^([A-Za-z]+: )?([0-9]+) passed, ([0-9]+) failed.*/\2 \3/' <<<"$line"
}

run_suite() { # name parser command...
  local name=$1 parser=$2; shift 2
  local log="$LOG_DIR/$name.log"
  echo "=== $name: $*"
  local started=$SECONDS
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local counts
  if counts=$($parser "$log"); then
    read -r p f <<<"$counts"
    # A runner that exits non-zero without counting a failure still failed.
    if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
    record "$name" "$p" "$f" $((SECONDS - started))
  else
    echo "!!! $name printed no summary (exit $rc); counted as one failure"
    record "$name" 0 1 $((SECONDS - started))
  fi
}

echo "=== build"
build_started=$SECONDS
if ! make --no-print-directory build 2>&1 | tee "$LOG_DIR/build.log"; then
  echo "!!! build failed"
  echo "0 passed, 1 failed"
  exit 1
fi
summary+=("$(printf '%-8s (%d s)' build $((SECONDS - build_started)))")

run_suite server parse_ctest  make --no-print-directory test-server
run_suite ui     parse_vitest make --no-print-directory test-ui
run_suite e2e    parse_node   make --no-print-directory test-e2e
run_suite shell  parse_plain  make --no-print-directory test-shell

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "$total_pass passed, $total_fail failed"
[ "$total_fail" -eq 0 ]
