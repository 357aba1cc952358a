#!/usr/bin/env bash
# A file the program cannot read is never replaced. The real program runs as
# an unprivileged user in a directory that user may write, next to an
# archive.tw, a current.tw and a tw.bin that it may not read: it tells the
# user once per file, and after a run ended by SIGTERM all three are as they
# were, byte for byte, with no temporary file left beside them.
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null; then
  echo "needs root and runuser to run the program as nobody"
  exit 77
fi
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary
start_x_session

chmod 0755 "$work"
dir="$work/program"
program_copy "$dir"
chmod 0777 "$dir"
printf 'RefreshTime=25\r\nFilterType=0\r\nFilterValue=kept\r\n' >"$dir/tw.bin"
printf '\001\000\000\000\003\000\000\000a/b\002\000\000\000Hi\000\001\001\000\000\000\000\174\310\102\000\000\000\000' >"$dir/archive.tw"
cp "$dir/archive.tw" "$dir/current.tw"
chmod 0000 "$dir/tw.bin" "$dir/archive.tw" "$dir/current.tw"
for name in tw.bin archive.tw current.tw; do
  cp -p "$dir/$name" "$work/$name.before"
done

start_wrapped "$work/output.log" runuser -u nobody -- "$dir/TidewickReporter" ||
  { cat "$work/output.log"; fail "the program did not start"; finish; }
main_window "$pid" >/dev/null || fail "no window: $(tr '\n' ' ' <"$work/output.log")"

# The main window and one message box per file, all under the program's
# name; each box is answered.
windows() { program_windows "$pid" || true; }
wait_until 10 test "$(windows | wc -l)" -ge 4 || true
sleep 1
[ "$(windows | wc -l)" = 4 ] || fail "expected the window and three message boxes, found $(windows | wc -l) windows"
for _ in 1 2 3; do
  xdotool key Return
  sleep 0.5
done
wait_until 5 test "$(windows | wc -l)" = 1 || fail "the message boxes did not close"

end_wrapped

for name in tw.bin archive.tw current.tw; do
  cmp -s "$work/$name.before" "$dir/$name" || fail "$name was changed"
  [ "$(stat -c '%a %U' "$dir/$name")" = "0 root" ] || fail "$name was replaced: $(stat -c '%a %U' "$dir/$name")"
done
leftover=$(files_beside "$dir")
[ -z "$leftover" ] || fail "files appeared beside them: $leftover"
finish
