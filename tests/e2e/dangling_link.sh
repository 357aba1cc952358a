#!/usr/bin/env bash
# A link whose target is missing is never replaced. The real program runs
# under Xvfb with openbox on a private session bus with the accessibility
# bus, so that its message box is read as a screen reader reads it, and
# archives links from a stream of pages. archive.tw (and, in the last run,
# tw.bin) is a symbolic link into usb/, a disk that is not mounted:
# - the user is told once, in the program's own words, naming the link and
#   its target; the link stays a link and nothing is made behind it;
# - the target comes back with records of its own: the links archived
#   meanwhile follow them in the file, in page order, and a SIGTERM ends
#   the run with status 0, the link still a link;
# - ended by SIGTERM with the target still missing, the program writes one
#   line per such file to standard error and ends with a non-zero status.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server dump fake port shots

message_text() { accessible_objects | awk -F'\t' '$1 ~ /dialog\/label$|alert\/label$/ { print $2 }' | paste -sd ' '; }
message_boxes() { echo $(($(program_windows "$pid" | wc -l) - 1)); }
message_boxes_are() { [ "$(message_boxes)" = "$1" ]; }
archived() { "$dump" --whole "$usb/archive.tw" | cut -f2; }
archived_count() { archived | grep -c . || true; }
archived_at_least() { [ "$(archived_count)" -ge "$1" ]; }
told() { printf '%s points to %s, which is not there; nothing is lost while the program runs, and %s there once it is back' "$@"; }

# answer_the_one_box TEXT: exactly one message box, saying TEXT, answered.
answer_the_one_box() {
  wait_until 20 message_boxes_are 1 || { fail "expected one message box, found $(message_boxes)"; return; }
  wait_until 10 test "$(message_text)" = "$1" || fail "the message box says '$(message_text)', expected '$1'"
  xdotool key Return
  wait_until 5 message_boxes_are 0 || fail "the message box did not close"
}

# link_kept NAME TARGET: NAME in the program's directory is still the link
# to TARGET.
link_kept() { [ -L "$dir/$1" ] && [ "$(readlink "$dir/$1")" = "$2" ] || fail "$1 is no longer the link to $2"; }

run_checks() {
  screenshot_failures "$shots" dangling_link
  start_fake_desktop "$fake" --tray || { fail "fake_desktop did not start"; finish; }
  start_accessibility_bus || { fail "the accessibility bus did not start"; finish; }
  mkdir -p "$work/pages"
  stream_pages "$work/pages" 200
  start_page_server "$server" "$port" 3 "$work/requests.log" "${pages[@]}" || { fail "the site did not start"; finish; }

  dir="$work/program"
  usb="$work/usb"
  program_copy "$dir"
  write_settings "$dir" MinToTray=0 RefreshTime=0
  ln -s "$usb/archive.tw" "$dir/archive.tw"

  step missing-at-start
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  answer_the_one_box "$(told "$dir/archive.tw" "$usb/archive.tw" "the archive is written")"
  wait_until 30 front_page_requests_reach "$work/requests.log" 9 ||
    fail "only $(front_page_requests "$work/requests.log") front-page requests"
  message_boxes_are 0 || fail "the missing target was told again"
  link_kept archive.tw "$usb/archive.tw"
  [ ! -e "$usb" ] || fail "something was made behind the link: $(ls -A "$usb" | tr '\n' ' ')"

  step target-back
  mkdir -p "$usb"
  { le32 2; record "http://usb.example/1" "On the disk 1" 0 1 1 1120435200
    record "http://usb.example/2" "On the disk 2" 0 1 1 1120435260; } >"$usb/archive.tw"
  local seen
  seen=$((($(front_page_requests "$work/requests.log") + 2) / 3))
  wait_until 20 archived_at_least $((2 + 2 * seen - 2)) ||
    fail "after the target came back it holds $(archived_count) records, expected at least $((2 * seen))"
  local actual expected
  actual=$(archived) || fail "the archive behind the link is not whole"
  expected=$({ printf 'On the disk 1\nOn the disk 2\n'
    for n in $(seq 200); do printf 'Page %s first\nPage %s second\n' "$n" "$n"; done; } | head -n "$(grep -c . <<<"$actual")")
  [ "$actual" = "$expected" ] || fail "the archive does not hold its own records and then the stream's: $(tr '\n' '|' <<<"$actual")"
  message_boxes_are 0 || fail "a message box came up when the target came back"
  stop_program "with the target back"
  link_kept archive.tw "$usb/archive.tw"
  [ -z "$(files_beside "$dir" | grep -v -x output.log)" ] || fail "files appeared beside the link: $(files_beside "$dir")"

  step missing-at-the-end
  mv "$usb" "$work/usb-unmounted"
  mv "$dir/tw.bin" "$work/tw.bin.real"
  ln -s "$usb/tw.bin" "$dir/tw.bin"
  : >"$dir/output.log"
  require open_program "$dir" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # One box for each, in the order the threads happen to tell them.
  wait_until 20 message_boxes_are 2 || fail "expected two message boxes, found $(message_boxes)"
  local told_of texts
  for told_of in "$(told "$dir/archive.tw" "$usb/archive.tw" "the archive is written")" \
    "$(told "$dir/tw.bin" "$usb/tw.bin" "the options set in this run are written")"; do
    wait_until 10 grep -qF "$told_of" <<<"$(message_text)" || fail "no message box says '$told_of': '$(message_text)'"
  done
  texts=$(message_text)
  [ "${#texts}" -le $((${#told_of} * 2 + 80)) ] || fail "more was told than the two targets: '$texts'"
  xdotool key Return
  sleep 0.5
  xdotool key Return
  wait_until 5 message_boxes_are 0 || fail "the message boxes did not close"
  end_with_signal "$pid" TERM
  [ "$exit_status" != 0 ] && [ "$exit_status" != "still running" ] ||
    fail "SIGTERM with the targets missing ended with '$exit_status', expected a non-zero status"
  for name in archive.tw tw.bin; do
    [ "$(grep -cxF "TidewickReporter: cannot save $dir/$name: it points to $usb/$name, which is not there" "$dir/output.log")" = 1 ] ||
      fail "standard error does not say once that $name's target is missing: $(tr '\n' '|' <"$dir/output.log")"
    link_kept "$name" "$usb/$name"
  done
  [ ! -e "$usb" ] || fail "something was made behind the links: $(ls -A "$usb" | tr '\n' ' ')"
  stop_server
}

run_on_private_bus run_checks
