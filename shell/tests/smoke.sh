#!/usr/bin/env bash
# Smoke test of the desktop shell: the real build/bin/tavrello with the real tavrello-server
# beside it, on a virtual X display (Xvfb), inside a private network namespace so that the
# server's fixed port 5000 never meets another program's.
#
#   bash shell/tests/smoke.sh            (from the repository root; `make test-shell`)
#
# Environment: TAVRELLO_BUILD_DIR (default: build), SMOKE_SCREENSHOT (default:
# /tmp/shell-smoke.png). Prints "ok - ..." / "not ok - ..." per check and ends with
# "N passed, N failed"; exits non-zero when a check failed.
set -u

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${TAVRELLO_BUILD_DIR:-$ROOT/build}" 2>/dev/null && pwd -P || echo "${TAVRELLO_BUILD_DIR:-$ROOT/build}")
SHELL_BIN=$BUILD_DIR/bin/tavrello
SERVER_BIN=$BUILD_DIR/bin/tavrello-server
CLOSE_WINDOW=$BUILD_DIR/shell/tests/tavrello-close-window
SCREENSHOT=${SMOKE_SCREENSHOT:-/tmp/shell-smoke.png}
TITLE="Tavrello ERP"

# Re-run inside a private network namespace (root: plain; otherwise with a user namespace).
if [ "${TAVRELLO_SHELL_SMOKE_NETNS:-}" != 1 ]; then
  export TAVRELLO_SHELL_SMOKE_NETNS=1
  unshare_flags=-n
  [ "$(id -u)" = 0 ] || unshare_flags=-rn
  if ! unshare "$unshare_flags" true 2>/dev/null; then
    echo "not ok - a private network namespace (unshare $unshare_flags) can be made"
    echo "0 passed, 1 failed"
    exit 1
  fi
  unshare "$unshare_flags" bash "$0" "$@"
  exit $?
fi
ip link set lo up

PASSED=0
FAILED=0
ok() { echo "ok - $1"; PASSED=$((PASSED + 1)); }
not_ok() { echo "not ok - $1"; FAILED=$((FAILED + 1)); }
check() { # check "description" command...
  local what=$1
  shift
  if "$@"; then ok "$what"; else not_ok "$what"; fi
}
finish() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" = 0 ]
  exit $?
}
# wait_for SECONDS command...: polls every 0.1 s until the command succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

for needed in "$SHELL_BIN" "$SERVER_BIN" "$CLOSE_WINDOW"; do
  if [ ! -x "$needed" ]; then
    not_ok "$needed is built (run \`make build\` first)"
    finish
  fi
done
for tool in Xvfb xwininfo import convert curl pgrep; do
  if ! command -v "$tool" >/dev/null; then
    not_ok "$tool is installed (run \`make deps\`)"
    finish
  fi
done

WORK=$(mktemp -d /tmp/tavrello-shell-smoke.XXXXXX)
STARTED_PIDS=()
XVFB_PID=
cleanup() {
  local pid
  for pid in "${STARTED_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid"
      wait "$pid"
    fi
  done 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 5.
exec 5>"$WORK/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 5>&-
if ! wait_for 20 test -s "$WORK/display"; then
  not_ok "Xvfb starts"
  finish
fi
export DISPLAY=":$(head -1 "$WORK/display")"
# On a fresh CI machine the shell's first connection to the just-started Xvfb failed
# ("cannot open a display") while later runs passed: wait until a client gets through.
if ! wait_for 30 xwininfo -root >/dev/null 2>&1; then
  not_ok "Xvfb takes clients on $DISPLAY"
  finish
fi

# A fresh user: empty home, data, config, cache and runtime folders.
mkdir -p "$WORK"/{home,data,config,cache,run,server-data}
chmod 700 "$WORK/run"
export HOME=$WORK/home XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config
export XDG_CACHE_HOME=$WORK/cache XDG_RUNTIME_DIR=$WORK/run TAVRELLO_DATA_DIR=$WORK/server-data
export NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY TAVRELLO_PORT TAVRELLO_SHELL_PROFILE_DIR TAVRELLO_SHELL_START_PATH TAVRELLO_SHELL_TEST_REPORT

# start_shell NAME [VAR=value...]: starts the shell with its output in $WORK/NAME.out/.err and
# its page report in $WORK/NAME.report; sets SHELL_PID.
start_shell() {
  local name=$1
  shift
  env "$@" TAVRELLO_SHELL_TEST_REPORT="$WORK/$name.report" "$SHELL_BIN" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" &
  SHELL_PID=$!
  STARTED_PIDS+=("$SHELL_PID")
}
window_exists() { xwininfo -name "$1" >/dev/null 2>&1; }
is_gone() { ! kill -0 "$1" 2>/dev/null; }
server_child_of() { pgrep -P "$1" -x tavrello-server | head -1; }
group_is_empty() { ! pgrep -g "$1" >/dev/null; }
port_answers() {
  local code
  code=$(curl -s -o /dev/null -m 2 -w '%{http_code}' http://127.0.0.1:5000/) || return 1
  [[ $code == 2?? ]]
}
report_value() { sed -n "s/^$2=//p" "$1" | head -1; }
report_body() { sed '1,/^---$/d' "$1"; }
# reap PID: waits for a started shell (in this shell, not a subshell) and sets STATUS.
reap() {
  STATUS=0
  wait "$1" 2>/dev/null || STATUS=$?
}
has_line_starting() { grep -q "^$2" "$1"; }

# ---- 1. Start: window, page, server -------------------------------------------------------
start_shell main
MAIN_PID=$SHELL_PID
check "a window titled \"$TITLE\" appears" wait_for 60 window_exists "$TITLE"
geometry=$(xwininfo -name "$TITLE" 2>/dev/null)
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
check "the window is 800 by 600 (got ${width:-?} by ${height:-?})" test "${width:-0}x${height:-0}" = 800x600
check "stdout says \"✅ Tavrello Server Started Successfully!\"" \
  wait_for 30 grep -qxF "✅ Tavrello Server Started Successfully!" "$WORK/main.out"

if wait_for 60 test -s "$WORK/main.report"; then
  href=$(report_value "$WORK/main.report" href)
  check "the page is served from app://ui/ (location.href=$href)" test "$href" = "app://ui/"
  check "the embedded UI drew itself (its text names Tavrello)" grep -q "Tavrello" <(report_body "$WORK/main.report")
  check "window.tavrelloHost.shell.open is a function and the bridge is frozen" \
    test "$(report_value "$WORK/main.report" bridge)" = "function frozen"
else
  not_ok "the page reports its content within 60 s"
fi

SERVER_PID=
wait_for 30 test -n "$(server_child_of "$MAIN_PID")" && SERVER_PID=$(server_child_of "$MAIN_PID")
if [ -n "$SERVER_PID" ]; then
  ok "tavrello-server runs as a child of the shell"
  check "the server leads its own process group" test "$(ps -o pgid= -p "$SERVER_PID" | tr -d ' ')" = "$SERVER_PID"
  check "the server runs in the shell's folder" test "$(readlink "/proc/$SERVER_PID/cwd")" = "$BUILD_DIR/bin"
else
  not_ok "tavrello-server runs as a child of the shell"
fi
check "the server answers GET http://127.0.0.1:5000/ with 2xx" wait_for 30 port_answers

# The picture of the screen, for a person to look at; the check is that the window holds
# more than one flat colour, i.e. the page was painted.
sleep 1
if import -display "$DISPLAY" -window root "$SCREENSHOT" 2>/dev/null; then
  echo "# screenshot: $SCREENSHOT"
  spread=$(convert "$SCREENSHOT" -crop 800x600+0+0 -colorspace Gray -format '%[fx:standard_deviation]' info: 2>/dev/null)
  check "the window shows a painted page (grey spread ${spread:-?})" awk -v s="${spread:-0}" 'BEGIN { exit !(s > 0.01) }'
else
  not_ok "a screenshot of the display can be taken"
fi

# Browser zoom keys: two presses of Ctrl+= give 125 %, kept for the next launch (checked there).
check "the page starts at 100 % (innerWidth $(report_value "$WORK/main.report" width))" \
  test "$(report_value "$WORK/main.report" width)" = 800
xdotool mousemove 400 300 key --clearmodifiers ctrl+equal ctrl+equal 2>/dev/null
check "Ctrl+= twice zooms to 125 % and remembers it" \
  wait_for 10 bash -c 'grep -qx 1.25 "$(find "$0" -name zoom-level | head -1)"' "$WORK/data"

# ---- 2. A second copy -----------------------------------------------------------------------
servers_before=$(pgrep -x tavrello-server | wc -l)
start_shell second
SECOND_PID=$SHELL_PID
# It may show a message box (there is a display); close it as the user would.
for _ in $(seq 300); do
  is_gone "$SECOND_PID" && break
  window_exists "Tavrello is already running" && "$CLOSE_WINDOW" "Tavrello is already running" 2>/dev/null
  sleep 0.1
done
if is_gone "$SECOND_PID"; then
  reap "$SECOND_PID"
  check "a second copy exits with status 0 (got $STATUS)" test "$STATUS" = 0
  check "a second copy says Tavrello is already running" grep -q "already running" "$WORK/second.err"
  check "a second copy starts no server" \
    bash -c "! grep -q 'Server Started' '$WORK/second.out' && [ \"\$(pgrep -x tavrello-server | wc -l)\" = '$servers_before' ]"
else
  not_ok "a second copy ends by itself"
fi
check "the first copy and its server still run" bash -c "kill -0 $MAIN_PID && kill -0 ${SERVER_PID:-0}"

# ---- 3. Closing the window ------------------------------------------------------------------
"$CLOSE_WINDOW" "$TITLE" >/dev/null 2>&1
if wait_for 20 is_gone "$MAIN_PID"; then
  reap "$MAIN_PID"
  check "closing the window ends the shell with status 0 (got $STATUS)" test "$STATUS" = 0
else
  not_ok "closing the window ends the shell"
fi
check "stdout has a line starting \"🛑 Software Closing...\"" has_line_starting "$WORK/main.out" "🛑 Software Closing..."
if [ -n "$SERVER_PID" ]; then
  check "no process of the shell's server group is left" wait_for 5 group_is_empty "$SERVER_PID"
fi
check "port 5000 no longer answers" bash -c "! curl -s -o /dev/null -m 2 http://127.0.0.1:5000/"

# ---- 4. A deep link, then SIGTERM -----------------------------------------------------------
start_shell deep TAVRELLO_SHELL_START_PATH=/catalog/share/5
DEEP_PID=$SHELL_PID
if wait_for 60 test -s "$WORK/deep.report"; then
  href=$(report_value "$WORK/deep.report" href)
  check "app://ui/catalog/share/5 shows the UI (location.href=$href)" test "$href" = "app://ui/catalog/share/5"
  check "the remembered zoom applies at the next launch (innerWidth $(report_value "$WORK/deep.report" width))" \
    test "$(report_value "$WORK/deep.report" width)" = 640
else
  not_ok "app://ui/catalog/share/5 shows the UI"
fi
wait_for 30 test -n "$(server_child_of "$DEEP_PID")"
DEEP_SERVER=$(server_child_of "$DEEP_PID")
kill -TERM "$DEEP_PID"
if wait_for 20 is_gone "$DEEP_PID"; then
  reap "$DEEP_PID"
  check "SIGTERM ends the shell with status 0 (got $STATUS)" test "$STATUS" = 0
else
  not_ok "SIGTERM ends the shell"
fi
check "after SIGTERM stdout has the closing line" has_line_starting "$WORK/deep.out" "🛑 Software Closing..."
if [ -n "$DEEP_SERVER" ]; then
  check "after SIGTERM no process of the server group is left" wait_for 5 group_is_empty "$DEEP_SERVER"
else
  not_ok "the deep-link run started its server"
fi

# ---- 5. A crashed shell takes its server with it --------------------------------------------
start_shell crash
CRASH_PID=$SHELL_PID
wait_for 30 test -n "$(server_child_of "$CRASH_PID")"
CRASH_SERVER=$(server_child_of "$CRASH_PID")
[ -n "$CRASH_SERVER" ] && wait_for 30 port_answers
kill -KILL "$CRASH_PID"
reap "$CRASH_PID"
if [ -n "$CRASH_SERVER" ]; then
  check "when the shell is killed outright its server ends too" wait_for 10 group_is_empty "$CRASH_SERVER"
else
  not_ok "the crash run started its server"
fi

# ---- 6. No server beside the shell ----------------------------------------------------------
mkdir -p "$WORK/alone"
cp "$SHELL_BIN" "$WORK/alone/tavrello"
env TAVRELLO_SHELL_TEST_REPORT= "$WORK/alone/tavrello" >"$WORK/alone.out" 2>"$WORK/alone.err" &
ALONE_PID=$!
STARTED_PIDS+=("$ALONE_PID")
if wait_for 60 is_gone "$ALONE_PID"; then
  reap "$ALONE_PID"
  check "without tavrello-server beside it the shell exits non-zero (got $STATUS)" test "$STATUS" != 0
  check "without tavrello-server it says \"Failed to spawn sidecar server\"" \
    grep -qxF "Failed to spawn sidecar server" "$WORK/alone.err"
  check "without tavrello-server it does not claim a start" bash -c "! grep -q 'Server Started' '$WORK/alone.out'"
else
  not_ok "without tavrello-server beside it the shell exits"
fi

finish
