#!/usr/bin/env bash
# A full disk. The real program runs from a small file system of its own (a
# tmpfs in a private mount namespace) and archives links from a stream of
# pages. Filled up, the disk takes no more: the user is told once, and the
# links stay in memory; emptied, the next batch brings every one of them to
# the file. Filled again and ended by SIGTERM, the program writes a line per
# file it could not save to standard error and ends with a non-zero status;
# the archive still loads whole with everything written before.
. "$(dirname "$0")/../support/own_network.sh"
enter_own_namespaces -m "$@" || {
  echo "skipped: this machine allows no file system of the test's own (unshare -m and mount were refused)"
  exit 77
}
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump port
start_x_session

disk="$work/disk"
mkdir -p "$disk"
# Room for the program and a little more; the filler takes the rest.
size_kb=$(($(du -k "$binary" | cut -f1) + 4096))
mount -t tmpfs -o "size=${size_kb}k" tmpfs "$disk"
trap 'umount "$disk" 2>/dev/null || true; end_test_session' EXIT
dir="$disk/program"
mkdir -p "$work/pages"
program_copy "$dir"
write_settings "$dir" MinToTray=0 RefreshTime=0

fill_disk() { cat /dev/zero >"$disk/filler" 2>/dev/null || true; }
empty_disk() { rm -f "$disk/filler"; }

# Every page replaces the links of the one before, so the pass after a new
# page archives the two links of the page before, in page order. Each page
# is served three times, so every one is seen by a pass. The headlines are
# long: a file system writes into blocks it has already given out even when
# full, and a batch of two such links needs a new one at least every other
# time.
long=$(printf 'x%.0s' $(seq 1000))
stream_pages "$work/pages" 200 "$long"
start_page_server "$server" "$port" 3 "$work/requests.log" "${pages[@]}" || exit 1

# archived: the headlines in the file, one a line; fails unless it is whole.
archived() { "$dump" --whole "$dir/archive.tw" | cut -f2; }
archived_count() { archived | grep -c . || true; }
# in_page_order: true when the file holds the links of pages 1, 2, ... with
# none missing.
in_page_order() {
  local actual expected n
  actual=$(archived) || return 1
  expected=$(for n in $(seq 200); do printf 'Page %s first %s\nPage %s second %s\n' "$n" "$long" "$n" "$long"; done |
    head -n "$(grep -c . <<<"$actual")")
  [ "$actual" = "$expected" ]
}
message_boxes() { echo $(($(program_windows "$pid" | wc -l) - 1)); }
# The conditions waited for, checked anew at each look.
archived_at_least() { [ "$(archived_count)" -ge "$1" ]; }
message_boxes_at_least() { [ "$(message_boxes)" -ge "$1" ]; }
no_message_box() { [ "$(message_boxes)" = 0 ]; }

# The output stays off the disk that fills.
start_program_logged "$work/output.log" "$dir"
main_window "$pid" >/dev/null || fail "no window: $(tr '\n' ' ' <"$work/output.log")"
wait_until 30 archived_at_least 2 || fail "nothing was archived"

step "full"
fill_disk
wait_until 20 message_boxes_at_least 1 || fail "a failing write-through was not told"
# More batches fail meanwhile; they are not told again.
sleep 4
[ "$(message_boxes)" = 1 ] || fail "expected one message box, found $(message_boxes)"
xdotool key Return
wait_until 5 no_message_box || fail "the message box did not close"
sleep 3
[ "$(message_boxes)" = 0 ] || fail "the same outage was told again"
pages_seen=$((($(front_page_requests "$work/requests.log") + 2) / 3))

step "space returns"
empty_disk
# The links archived while the disk was full must all arrive with the next
# batch.
wait_until 20 archived_at_least $((2 * pages_seen - 2)) ||
  fail "after space returned the file holds $(archived_count) records, $((2 * pages_seen - 2)) were archived"
in_page_order || fail "records are missing: $(archived | cut -c1-14 | tr '\n' '|')"

step "full at the end"
fill_disk
wait_until 20 message_boxes_at_least 1 || fail "a second outage was not told"
saved=$(archived_count)
end_with_signal "$pid" TERM
[ "$exit_status" != 0 ] && [ "$exit_status" != "still running" ] ||
  fail "SIGTERM on a full disk ended with '$exit_status', expected a non-zero status"
for file in archive.tw tw.bin; do
  grep -q "^TidewickReporter: cannot save .*/program/$file: No space left on device$" "$work/output.log" ||
    fail "standard error does not name $file: $(tr '\n' '|' <"$work/output.log")"
done
empty_disk
in_page_order || fail "after the end the archive does not hold the earlier records whole"
[ "$(archived_count)" -ge "$saved" ] || fail "the end lost records: $saved before, $(archived_count) after"
leftover=$(files_beside "$dir")
[ -z "$leftover" ] || fail "files were left beside the program: $leftover"
stop_server
finish
