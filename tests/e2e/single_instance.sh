#!/usr/bin/env bash
# One running program per directory. A second start while the first runs
# (hidden in the tray) brings the first one's window back and exits 0 at
# once without touching either file, and what the first archived is in its
# archive once it has closed. A lock left by a killed program does not stop
# the next start.
set -euo pipefail
binary=$1 server=$2 dump=$3 port=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
. "$here/../support/news_pages.sh"
start_test_session tray

dir="$work/program"
mkdir -p "$dir" "$work/pages"
cp "$binary" "$dir/"
printf 'ArchiveImediate=1\r\nArchiveTime=4\r\nArchiveUnits=1\r\nAutoArchive=1\r\nMinToTray=1\r\nRefreshTime=0\r\nRefreshUnits=0\r\nWindowX=100\r\nWindowY=50\r\n' >"$dir/tw.bin"

# Alpha leaves the page after the second request, so the first program
# hands it to its archive.
printf '<html><body><a href="/a.html">Alpha</a> <a href="/b.html">Bravo</a></body></html>\n' >"$work/pages/1.html"
printf '<html><body><a href="/b.html">Bravo</a></body></html>\n' >"$work/pages/2.html"
log="$work/requests.log"
start_page_server "$server" "$port" 2 "$log" "$work/pages/1.html" "$work/pages/2.html" || exit 1

# start_program: sets pid and window.
start_program() {
  (cd / && exec "$dir/TidewickReporter") >>"$dir/output.log" 2>&1 &
  pid=$!
  window=$(main_window "$pid") || {
    fail "the main window did not appear: $(tr '\n' ' ' <"$dir/output.log")"
    finish
  }
}

# Everything in the directory that a program could change, the first
# program's lock and log aside.
directory_state() {
  (cd "$dir" && ls -A | grep -v -e '^tw\.lock$' -e '^output\.log$' | while read -r name; do
    echo "$name $(stat -c '%i %s %Y' "$name") $(md5sum <"$name")"
  done)
}

start_program
first_pid=$pid
front_requests() { front_page_requests "$log"; }
alpha_has_left() { [ "$(front_requests)" -ge 4 ]; }
wait_until 30 alpha_has_left || fail "only $(front_requests) front-page requests"
sleep 1.5
xdotool windowminimize "$window"
wait_while 10 is_viewable "$window" || fail "minimising did not hide the window in the tray"
before=$(directory_state)

started=$(date +%s%N)
second_status=0
timeout 30 "$dir/TidewickReporter" >"$work/second.log" 2>&1 || second_status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$second_status" = 0 ] || fail "the second start ended with $second_status: $(tr '\n' ' ' <"$work/second.log")"
[ "$elapsed_ms" -le 8000 ] || fail "the second start took ${elapsed_ms} ms to end"
[ "$(directory_state)" = "$before" ] || {
  fail "the second start changed the directory"
  diff <(echo "$before") <(directory_state) || true
}
wait_until 5 is_viewable "$window" || fail "the first program's window did not come back from the tray"
kill -0 "$first_pid" 2>/dev/null || fail "the first program ended"

end_with_signal "$first_pid" TERM
[ "$exit_status" = 0 ] || fail "the first program ended with '$exit_status'"
"$dump" "$dir/archive.tw" | grep -q $'\tAlpha\t' || fail "Alpha, archived by the first program, is not in the archive"

# A program killed outright leaves its lock behind; the next start takes it.
start_program
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[ -e "$dir/tw.lock" ] || fail "the killed program left no lock to take over"
start_program
end_with_signal "$pid" TERM
[ "$exit_status" = 0 ] || fail "the start after a killed program ended with '$exit_status'"
"$dump" "$dir/archive.tw" | grep -q $'\tAlpha\t' || fail "Alpha went from the archive"

for content in '' $'\x01\xffjunk'; do
  printf '%s' "$content" >"$dir/tw.lock"
  start_program
  end_with_signal "$pid" TERM
  [ "$exit_status" = 0 ] || fail "the start over the lock '$content' ended with '$exit_status'"
done

# start_to_box NAME: starts the program, which shows a message box before
# any window of its own; sets pid and box.
start_to_box() {
  (cd / && exec "$dir/TidewickReporter") >"$work/$1.log" 2>&1 &
  pid=$!
  box=$(main_window "$pid") || fail "$1: no message box: $(tr '\n' ' ' <"$work/$1.log")"
  timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
}

# ended_with NAME STATUS: the program ends within 10 s with STATUS.
ended_with() {
  wait_while 10 kill -0 "$pid" 2>/dev/null || { fail "$1: the program still runs"; kill -KILL "$pid"; }
  local status=0
  wait "$pid" || status=$?
  [ "$status" = "$2" ] || fail "$1: the program ended with $status, expected $2"
}

other_lock=$'4242\nTidewickReporter\notherpc\n'
printf '%s' "$other_lock" >"$dir/tw.lock"
start_to_box other-no
xdotool key Escape
ended_with other-no 0
[ "$(cat "$dir/tw.lock")" = "$(printf '%s' "$other_lock")" ] || fail "answered No, the start changed the lock"

start_to_box other-yes
xdotool key alt+y
# The main window: a window of the program's name that is not the box.
main_after_box() {
  xdotool search --all --onlyvisible --pid "$pid" --name '^TidewickReporter$' 2>/dev/null | grep -vx "$box" | grep -q .
}
wait_until 10 main_after_box || fail "answered Yes, no main window came: $(tr '\n' ' ' <"$work/other-yes.log")"
head -n 1 "$dir/tw.lock" | grep -qx "$pid" || fail "answered Yes, the lock is not the program's: $(tr '\n' ' ' <"$dir/tw.lock")"
end_with_signal "$pid" TERM
[ "$exit_status" = 0 ] || fail "the program started over another computer's lock ended with '$exit_status'"

mkdir "$dir/tw.lock"
start_to_box directory
grep -qF "$dir/tw.lock" "$work/directory.log" || fail "the log does not name the lock: $(cat "$work/directory.log")"
xdotool key Return
ended_with directory 1
rmdir "$dir/tw.lock"

finish
