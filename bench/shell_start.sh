#!/usr/bin/env bash
# Desktop shell start-up and memory, printed (not asserted).
#
#   bash bench/shell_start.sh            RUNS=7 bash bench/shell_start.sh
#
# Runs build/bin/tavrello (with the real tavrello-server beside it) on Xvfb inside a private
# network namespace, RUNS times with one profile: the first run starts from an empty profile,
# later runs reuse it, like a user's second launch. Per run it prints
#   painted   launch -> the UI's first content painted (two animation frames after #root
#             filled), from the shell's test report
#   main      the same, counted from the shell's main() (leaves out loading the program)
#   server    launch -> tavrello-server answering GET / on port 5000
#   close     window close request -> shell exited with its server stopped
# then medians, and the memory (VmRSS and PSS) of the shell, its WebKit processes and the
# server a few seconds after the last start.
set -u

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=$(cd "${TAVRELLO_BUILD_DIR:-$ROOT/build}" && pwd -P) || exit 1
SHELL_BIN=$BUILD_DIR/bin/tavrello
CLOSE_WINDOW=$BUILD_DIR/shell/tests/tavrello-close-window
RUNS=${RUNS:-5}
SETTLE_SECONDS=${SETTLE_SECONDS:-3}

if [ "${TAVRELLO_SHELL_BENCH_NETNS:-}" != 1 ]; then
  export TAVRELLO_SHELL_BENCH_NETNS=1
  flags=-n
  [ "$(id -u)" = 0 ] || flags=-rn
  unshare "$flags" bash "$0" "$@"
  exit $?
fi
ip link set lo up

for needed in "$SHELL_BIN" "$BUILD_DIR/bin/tavrello-server" "$CLOSE_WINDOW"; do
  [ -x "$needed" ] || { echo "missing $needed (run \`make build\`)" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/tavrello-shell-bench.XXXXXX)
XVFB_PID=
SHELL_PID=
cleanup() {
  [ -n "$SHELL_PID" ] && kill -TERM "$SHELL_PID" 2>/dev/null && wait "$SHELL_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 5>"$WORK/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 5>&-
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$WORK/display")"

mkdir -p "$WORK"/{home,data,config,cache,run,server-data}
chmod 700 "$WORK/run"
export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config
export XDG_CACHE_HOME=$WORK/cache XDG_RUNTIME_DIR=$WORK/run TAVRELLO_DATA_DIR=$WORK/server-data
export NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY TAVRELLO_PORT TAVRELLO_SHELL_PROFILE_DIR TAVRELLO_SHELL_START_PATH

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
kib() { awk -v k="$1" '/^(VmRSS|Pss):/ && $1 == k":" { print $2; exit }' "${@:2}" 2>/dev/null; }
# memory NAME PID: prints one table row and adds to the totals.
TOTAL_RSS=0
TOTAL_PSS=0
memory() {
  local rss pss
  rss=$(kib VmRSS "/proc/$2/status")
  pss=$(kib Pss "/proc/$2/smaps_rollup")
  printf '  %-22s %8s %10s %10s\n' "$1" "$2" "${rss:-?}" "${pss:-?}"
  TOTAL_RSS=$((TOTAL_RSS + ${rss:-0}))
  TOTAL_PSS=$((TOTAL_PSS + ${pss:-0}))
}

echo "tavrello shell start-up, $RUNS runs, display $DISPLAY ($(nproc) cores)"
echo "binary: $(stat -c %s "$SHELL_BIN") bytes"
printf '%-5s %10s %10s %10s %10s\n' run painted main server close
: >"$WORK/painted" >"$WORK/main" >"$WORK/server" >"$WORK/close"
for run in $(seq "$RUNS"); do
  report=$WORK/report-$run
  started=$(now_ms)
  TAVRELLO_SHELL_TEST_REPORT=$report "$SHELL_BIN" >"$WORK/out-$run" 2>"$WORK/err-$run" &
  SHELL_PID=$!
  server_ms=-
  for _ in $(seq 1200); do
    if [ "$server_ms" = - ] && curl -s -o /dev/null -m 1 http://127.0.0.1:5000/; then
      server_ms=$(($(now_ms) - started))
    fi
    [ "$server_ms" != - ] && [ -s "$report" ] && break
    sleep 0.02
  done
  painted=-
  main=-
  if [ -s "$report" ]; then
    painted=$(($(sed -n 's/^rendered_unix_ms=//p' "$report") - started))
    main=$(sed -n 's/^since_main_ms=//p' "$report")
    echo "$painted" >>"$WORK/painted"
    echo "$main" >>"$WORK/main"
  fi
  [ "$server_ms" != - ] && echo "$server_ms" >>"$WORK/server"

  if [ "$run" = "$RUNS" ]; then
    sleep "$SETTLE_SECONDS"
    {
      echo "memory ${SETTLE_SECONDS} s after the last start (kB):"
      printf '  %-22s %8s %10s %10s\n' process pid VmRSS PSS
      memory tavrello "$SHELL_PID"
      for child in $(pgrep -P "$SHELL_PID"); do
        memory "$(cat "/proc/$child/comm")" "$child"
      done
      printf '  %-22s %8s %10s %10s\n' total "" "$TOTAL_RSS" "$TOTAL_PSS"
    } >"$WORK/memory"
  fi

  closing=$(now_ms)
  "$CLOSE_WINDOW" "Tavrello ERP" >/dev/null 2>&1
  wait "$SHELL_PID"
  close_ms=$(($(now_ms) - closing))
  SHELL_PID=
  echo "$close_ms" >>"$WORK/close"
  printf '%-5s %10s %10s %10s %10s\n' "$run" "$painted" "$main" "$server_ms" "$close_ms"
done

printf '%-5s %10s %10s %10s %10s   (ms)\n' median "$(median <"$WORK/painted")" "$(median <"$WORK/main")" \
  "$(median <"$WORK/server")" "$(median <"$WORK/close")"
if [ "$RUNS" -gt 1 ]; then
  printf '%-5s %10s %10s %10s %10s   (runs 2..%s, reused profile)\n' warm \
    "$(tail -n +2 "$WORK/painted" | median)" "$(tail -n +2 "$WORK/main" | median)" \
    "$(tail -n +2 "$WORK/server" | median)" "$(tail -n +2 "$WORK/close" | median)" "$RUNS"
fi
echo
cat "$WORK/memory"
