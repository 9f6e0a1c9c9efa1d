# Sourced by the tests that drive the real window: the tools they need, a
# scratch folder, a virtual X server of their own and patient waits.
# The test sets `name` (for its folder names) and may set `deadline_seconds`,
# then sources this file, calls need_tools and start_x_server.

need_tools() {
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 0
    fi
  done
}

# SDL and X11 keep memory until exit on purpose; only real faults should fail here.
[ "${PLINKART_SANITIZE:-OFF}" = ON ] && export ASAN_OPTIONS=detect_leaks=0
# No sound device needed; timing stays real and Ctrl-F6 still captures what is played.
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-$name.XXXXXX")
xvfb_pid="" wm_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

# Leaves the pictures and output where a person can open them.
fail() {
  echo "FAIL: $*"
  declare -F on_fail >/dev/null && on_fail
  kept=$(mktemp -d "${TMPDIR:-/tmp}/plinkart-$name-failed.XXXXXX")
  cp -r "$work"/. "$kept"/ 2>/dev/null
  echo "pictures and output kept in $kept"
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed; the
# whole test gives up after deadline_seconds, however slow the machine.
: "${deadline_seconds:=600}"
retry() {
  local tries=$1 i; shift
  for ((i = 0; i < tries; ++i)); do
    "$@" && return 0
    ((SECONDS < deadline_seconds)) || fail "still waiting after $deadline_seconds s for: $*"
    sleep 0.1
  done
  return 1
}

# A virtual screen WIDTHxHEIGHT of the test's own. Without -noreset the server
# resets whenever its last client leaves, and a client connecting at that
# moment (a window manager started between two runs) is turned away.
start_x_server() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
  xvfb_pid=$!
  retry 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.txt")"
  export DISPLAY=":$(head -n1 "$work/display")"
  retry 100 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}

# Sets window_id to the program's window, when there is one.
find_window() { window_id=$(xdotool search --name '^Plinkart$' 2>/dev/null | head -n1); [ -n "$window_id" ]; }

# Waits up to $1 tenths of a second for the program's window and gives it the
# keyboard; $2 names the run in a failure, with its standard error ($3).
wait_for_window() {
  window_id=""
  retry "$1" find_window || fail "$2: no window named Plinkart within $(($1 / 10)) s: $(cat "$3" 2>/dev/null)"
  retry 50 xdotool windowfocus --sync "$window_id" >/dev/null 2>&1 || fail "$2: cannot focus the window"
}

# The window shows before the editor reads keys, and keys sent earlier are
# lost. Once a screenshot key (Ctrl-F5) is answered in the program's folder,
# the editor is listening. Leaves a screenshot there.
wait_until_listening() {  # folder
  local i
  for ((i = 0; i < 40; ++i)); do
    xdotool key ctrl+F5
    retry 5 bash -c "ls '$1'/plinkart-*.png >/dev/null 2>&1" && return 0
  done
  fail "$1: the program never answered Ctrl-F5"
}
