#!/usr/bin/env bash
# One running program per directory. A second start while the first runs
# (hidden in the tray) brings the first one's window back and exits 0 at
# once without touching either file, even while another program of the
# user's floods the first one's socket, and what the first archived is in
# its archive once it has closed. A lock left by a killed program does not
# stop the next start.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump port
start_x_session
start_tray

dir="$work/program"
mkdir -p "$work/pages"
program_copy "$dir"
write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50

# Alpha leaves the page after the second request, so the first program
# hands it to its archive.
printf '<html><body><a href="/a.html">Alpha</a> <a href="/b.html">Bravo</a></body></html>\n' >"$work/pages/1.html"
printf '<html><body><a href="/b.html">Bravo</a></body></html>\n' >"$work/pages/2.html"
log="$work/requests.log"
start_page_server "$server" "$port" 2 "$log" "$work/pages/1.html" "$work/pages/2.html" || exit 1


# Everything in the directory that a program could change, the first
# program's lock and log aside.
directory_state() {
  (cd "$dir" && ls -A | grep -v -e '^tw\.lock$' -e '^output\.log$' | while read -r name; do
    echo "$name $(stat -c '%i %s %Y' "$name") $(md5sum <"$name")"
  done)
}

require open_program "$dir"
first_pid=$pid
wait_until 30 front_page_requests_reach "$log" 4 || fail "only $(front_page_requests "$log") front-page requests"
sleep 1.5
xdotool windowminimize "$window"
wait_while 10 is_viewable "$window" || fail "minimising did not hide the window in the tray"
before=$(directory_state)

# The flood: a line of a gibibyte without a newline, then idle connections
# one after another for up to 20 s, a thousand held at a time.
digest=$(printf '%s/' "$(realpath "$dir")" | sha256sum | cut -c1-24)
socket=$(awk -v name="/TidewickReporter-$digest" 'substr($NF, length($NF) - length(name) + 1) == name { print $NF; exit }' /proc/net/unix)
[ -n "$socket" ] || fail "the first program serves no socket"
/usr/bin/python3 - "$socket" >"$work/flood.log" 2>&1 <<'EOF' &
import resource, socket, sys, time

soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
if soft < 2048 and (hard == resource.RLIM_INFINITY or hard >= 2048):
    resource.setrlimit(resource.RLIMIT_NOFILE, (2048, hard))
line = socket.socket(socket.AF_UNIX)
line.connect(sys.argv[1])
sent = 0
try:
    while sent < 1 << 30:
        sent += line.send(b"x" * 65536)
except OSError:
    pass
print(sent, flush=True)
print("flooding", flush=True)
idle = []
end = time.monotonic() + 20
while time.monotonic() < end:
    connection = socket.socket(socket.AF_UNIX)
    try:
        connection.connect(sys.argv[1])
    except OSError:
        connection.close()
        continue
    idle.append(connection)
    if len(idle) > 1000:
        idle.pop(0).close()
EOF
flood_pid=$!
wait_until 30 grep -qx flooding "$work/flood.log" || fail "the flood did not begin: $(tr '\n' ' ' <"$work/flood.log")"
long_line=$(head -n 1 "$work/flood.log")
[ "$long_line" -lt $((16 << 20)) ] 2>/dev/null || fail "the first program took $long_line bytes of a line without a newline"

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
kill "$flood_pid" 2>/dev/null || true
wait "$flood_pid" 2>/dev/null || true

stop_program "the first program"
"$dump" "$dir/archive.tw" | grep -q $'\tAlpha\t' || fail "Alpha, archived by the first program, is not in the archive"

# A program killed outright leaves its lock behind; the next start takes it.
require open_program "$dir"
kill_program
[ -e "$dir/tw.lock" ] || fail "the killed program left no lock to take over"
require open_program "$dir"
stop_program "the start after a killed program"
"$dump" "$dir/archive.tw" | grep -q $'\tAlpha\t' || fail "Alpha went from the archive"

for content in '' $'\x01\xffjunk'; do
  printf '%s' "$content" >"$dir/tw.lock"
  require open_program "$dir"
  stop_program "the start over the lock '$content'"
done

# start_to_box NAME: starts the program, which shows a message box before
# any window of its own; sets pid and box.
start_to_box() {
  start_program_logged "$work/$1.log" "$dir"
  box=$(main_window "$pid") || fail "$1: no message box: $(tr '\n' ' ' <"$work/$1.log")"
  activate "$box"
}

# ended_with NAME STATUS: the program ends within 10 s with STATUS.
ended_with() {
  await_end "$pid" 10
  [ "$exit_status" = "$2" ] || fail "$1: the program ended with $exit_status, expected $2"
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
main_after_box() { program_windows "$pid" | grep -vx "$box" | grep -q .; }
wait_until 10 main_after_box || fail "answered Yes, no main window came: $(tr '\n' ' ' <"$work/other-yes.log")"
head -n 1 "$dir/tw.lock" | grep -qx "$pid" || fail "answered Yes, the lock is not the program's: $(tr '\n' ' ' <"$dir/tw.lock")"
stop_program "the start over another computer's lock"

# A lock someone else wrote, with markup, a link, an override and a long
# name for the host: the box shows it as text, so no red heading is drawn
# and no 30000-pixel image makes it larger than the screen, and the answer
# is still No.
size_of() { xwininfo "$@" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd ' '; }
red_pixels() {
  import -window "$1" -depth 8 txt:- 2>/dev/null | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 180 && $2 < 90 && $3 < 90 { n++ } END { print n + 0 }'
}
hostile_host='<h1 style="color:red">SECURITY ALERT</h1><img src="file:///nonexistent.png" width=30000 height=30000>'
hostile_host+=$'<a href="file:///etc/passwd">Click here</a>\xe2\x80\xae'"$(printf 'x%.0s' $(seq 600))"
hostile_lock=$(printf '4242\nTidewickReporter\n%s\n' "$hostile_host")
printf '%s\n' "$hostile_lock" >"$dir/tw.lock"
start_to_box hostile
read -r box_width box_height <<<"$(size_of -id "$box")"
read -r screen_width screen_height <<<"$(size_of -root)"
[ "$box_width" -le "$screen_width" ] && [ "$box_height" -le "$screen_height" ] ||
  fail "the box over a hostile lock is ${box_width}x${box_height} on a ${screen_width}x${screen_height} screen"
# Looked at once the box is mapped; a rendered heading would be red.
box_viewable() { [ "$(xwininfo -id "$box" | sed -n 's/^ *Map State: //p')" = IsViewable ]; }
wait_until 10 box_viewable || fail "the box over a hostile lock was never shown"
red=$(red_pixels "$box")
[ "$red" = 0 ] || fail "the box over a hostile lock drew its markup: $red red pixels"
xdotool key Escape
ended_with hostile 0
[ "$(cat "$dir/tw.lock")" = "$hostile_lock" ] || fail "answered No to a hostile lock, the start changed it"
rm "$dir/tw.lock"

mkdir "$dir/tw.lock"
start_to_box directory
grep -qF "$dir/tw.lock" "$work/directory.log" || fail "the log does not name the lock: $(cat "$work/directory.log")"
xdotool key Return
ended_with directory 1
rmdir "$dir/tw.lock"

finish
