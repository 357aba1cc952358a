#!/usr/bin/env bash
# A file the program cannot read is never replaced. The real program runs as
# an unprivileged user in a directory that user may write, next to an
# archive.tw and a tw.bin that it may not read: it tells the user once per
# file, and after a run ended by SIGTERM both files are as they were, byte
# for byte, with no temporary file left beside them.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null; then
  echo "needs root and runuser to run the program as nobody"
  exit 77
fi
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
start_x_session
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT

chmod 0755 "$work"
dir="$work/program"
mkdir "$dir"
cp "$binary" "$dir/"
chmod 0777 "$dir"
printf 'RefreshTime=25\r\nFilterType=0\r\nFilterValue=kept\r\n' >"$dir/tw.bin"
printf '\001\000\000\000\003\000\000\000a/b\002\000\000\000Hi\000\001\001\000\000\000\000\174\310\102\000\000\000\000' >"$dir/archive.tw"
chmod 0000 "$dir/tw.bin" "$dir/archive.tw"
cp -p "$dir/tw.bin" "$work/tw.bin.before"
cp -p "$dir/archive.tw" "$work/archive.tw.before"

(cd / && exec runuser -u nobody -- "$dir/TidewickReporter") >"$work/output.log" 2>&1 &
runner=$!
pid=""
for _ in $(seq 100); do
  pid=$(pgrep -P "$runner" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { cat "$work/output.log"; fail "the program did not start"; finish; }
wait_for_window "$pid" || fail "no window: $(tr '\n' ' ' <"$work/output.log")"

# The main window and one message box per file, all under the program's
# name; each box is answered.
windows() { xdotool search --all --onlyvisible --pid "$pid" --name '^TidewickReporter$' 2>/dev/null || true; }
wait_until 10 test "$(windows | wc -l)" -ge 3 || true
sleep 1
[ "$(windows | wc -l)" = 3 ] || fail "expected the window and two message boxes, found $(windows | wc -l) windows"
for _ in 1 2; do
  xdotool key Return
  sleep 0.5
done
wait_until 5 test "$(windows | wc -l)" = 1 || fail "the message boxes did not close"

kill -TERM "$pid"
wait_while 30 kill -0 "$pid" 2>/dev/null || fail "the program did not end after SIGTERM"
wait "$runner" 2>/dev/null || true

for name in tw.bin archive.tw; do
  cmp -s "$work/$name.before" "$dir/$name" || fail "$name was changed"
  [ "$(stat -c '%a %U' "$dir/$name")" = "0 root" ] || fail "$name was replaced: $(stat -c '%a %U' "$dir/$name")"
done
leftover=$(cd "$dir" && ls -A | grep -v -x -e TidewickReporter -e tw.bin -e archive.tw || true)
[ -z "$leftover" ] || fail "files appeared beside them: $leftover"
finish
