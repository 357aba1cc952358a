#!/usr/bin/env bash
# The real program offered version 1.1 by the sample site, with the demo
# installer this build signed:
# - Enter on the offer downloads the installer, starts it with the single
#   argument "/SILENT" and the program exits 0 with its settings and archive
#   written, leaving no download behind;
# - an installer that comes at 2 bytes a second: Cancel, or Escape, during
#   the download closes the offer at once, the transfer ends, nothing is
#   left, and the program runs on; its start removed the download directory
#   an earlier version left there, and nothing that only looks like one;
# - an installer that was changed after signing, one signed by another key,
#   and the 1.1 installer offered as 1.2 are deleted and never run: the
#   offer shows "The Upgrade Failed.", its No button closes it, the program
#   keeps running and still ends the ordinary way at SIGTERM;
# - the "About" button opens the about box and Escape closes it.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary site clipboard port demo_installer
start_x_session

# The demo installer appends its arguments here, whichever copy of it runs.
export TIDEWICK_DEMO_INSTALLER_RECORD="$work/installer-ran.txt"

# start_site ARGUMENTS...: the sample site on the build's port, where the
# program's built-in version page points.
start_site() {
  stop_server
  start_sample_site "$site" "$port" --rotate-seconds 0 "$@" || { fail "the sample site did not start"; return 1; }
}

# open_copy NAME: a copy of the program in a new directory, opened; sets
# dir, pid and window.
open_copy() {
  dir="$work/$1"
  program_copy "$dir"
  open_program "$dir"
}

offer() { program_window "$pid" 'New Version Available'; }
about_box() { program_window "$pid" 'About TidewickReporter'; }

# accept_offer CASE: Enter on the offer, which opens at start since the
# site names another version.
accept_offer() {
  wait_until 15 offer >/dev/null || { fail "$1: no window titled 'New Version Available' within 15 s"; return 1; }
  activate "$(offer)"
  xdotool key Return
}

# status_text: the offer's status line, copied out of it. Tab reaches the
# line from whatever holds the focus: the dialog while it works, No once it
# has failed. Only the text counts, not how the reader ends (a sanitizer
# build may report on it at its exit).
status_text() {
  xdotool key Tab ctrl+a ctrl+c
  "$clipboard" 2>/dev/null || true
}
status_is() { [ "$(status_text)" = "$1" ]; }

# files_written CASE: tw.bin and archive.tw are empty until the program
# writes them at its exit.
files_written() {
  grep -q $'^RefreshTime=[0-9]*\r$' "$dir/tw.bin" || fail "$1: tw.bin holds no settings: $(od -c "$dir/tw.bin" | head -3)"
  [ -s "$dir/archive.tw" ] || fail "$1: archive.tw was not written"
}

# --- The signed demo installer: the upgrade runs to the program's exit.
require start_site --offer-upgrade
require open_copy upgrade
require accept_offer upgrade
ends_by_itself 30 "Enter on the offer" && files_written upgrade
if [ -f "$TIDEWICK_DEMO_INSTALLER_RECORD" ]; then
  arguments=$(tail -n +2 "$TIDEWICK_DEMO_INSTALLER_RECORD")
  [ "$arguments" = $'arguments: 1\n/SILENT' ] ||
    fail "the installer ran with '$(tr '\n' ' ' <"$TIDEWICK_DEMO_INSTALLER_RECORD")', expected the single argument /SILENT"
else
  fail "the installer did not run: $(tr '\n' ' ' <"$dir/output.log")"
fi
# It ran from memory: nothing of the download is on disk.
! ls -d "$dir"/TidewickReporterUpgrade-* >/dev/null 2>&1 ||
  fail "the upgrade left $(ls -d "$dir"/TidewickReporterUpgrade-* | tr '\n' ' ')"

# --- Stopped during a slow download.
# slow_site PORT LOG: the version page offers 1.1 from an installer of 100000
# bytes sent 2 bytes a second; LOG gets "installer ended" once its
# connection has gone. Started as start_listening starts a site.
slow_site() {
  start_listening "$2.out" /usr/bin/python3 -c '
import http.server, sys, time
port, log = int(sys.argv[1]), sys.argv[2]
class Site(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/maker/tidewickreporter.html":
            body = ("<!--\nTW_Latest_Version 1.1\n-->\n<!--\nTW_Download_URL http://127.0.0.1:%d/slow/TidewickReporterSetup.exe\n-->\n" % port).encode()
        elif self.path != "/slow/TidewickReporterSetup.exe":
            self.send_error(404)
            return
        else:
            body = None
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) if body else 100000))
        self.end_headers()
        if body:
            self.wfile.write(body)
            return
        try:
            for _ in range(50000):
                self.wfile.write(b"#!")
                self.wfile.flush()
                time.sleep(1)
        except OSError:
            pass
        with open(log, "a") as out:
            print("installer ended", file=out, flush=True)
    def log_message(self, *arguments):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Site)
print("listening", flush=True)
server.serve_forever()
' "$1" "$2"
}
# Ways to stop it: a click on Cancel (where No was, 91,33 at 50x14 in the
# 168x63 template), or Escape.
stop_by_cancel() { click_in_template "$(offer)" 116 40 168 63; }
stop_by_escape() { activate "$(offer)"; xdotool key Escape; }
downloading() { [[ "$(status_text)" == "Downloading Upgrade"* ]]; }
for how in cancel escape; do
  step "stop-by-$how"
  rm -f "$work/slow.log"
  stop_server
  require slow_site "$port" "$work/slow.log"
  dir="$work/stop-by-$how"
  program_copy "$dir"
  # What an earlier version left, and what only looks like it.
  mkdir -p "$dir/TidewickReporterUpgrade-Ab12Cd" "$dir/TidewickReporterUpgrade-notmine" "$work/elsewhere"
  echo old >"$dir/TidewickReporterUpgrade-Ab12Cd/TidewickReporterUpgrade.exe"
  echo keep >"$dir/TidewickReporterUpgrade-notmine/TidewickReporterUpgrade.exe"
  echo keep >"$work/elsewhere/TidewickReporterUpgrade.exe"
  ln -s "$work/elsewhere" "$dir/TidewickReporterUpgrade-link12"
  open_program "$dir" || continue
  accept_offer "$how" || { kill_program; continue; }
  [ ! -e "$dir/TidewickReporterUpgrade-Ab12Cd" ] || fail "$how: the start kept the earlier version's download directory"
  [ -f "$dir/TidewickReporterUpgrade-notmine/TidewickReporterUpgrade.exe" ] && [ -L "$dir/TidewickReporterUpgrade-link12" ] &&
    [ -f "$work/elsewhere/TidewickReporterUpgrade.exe" ] || fail "$how: the start removed what only looks like a download"
  wait_until 15 downloading || fail "$how: the offer's status line reads '$(status_text)' during the download"
  "stop_by_$how"
  wait_while 5 offer >/dev/null || fail "$how: the offer is still open after it"
  wait_until 10 grep -qs "installer ended" "$work/slow.log" || fail "$how: the installer's transfer went on"
  still_running "$how: after stopping the upgrade" || continue
  left=$(cd "$dir" && echo TidewickReporterUpgrade-*)
  [ "$left" = "TidewickReporterUpgrade-link12 TidewickReporterUpgrade-notmine" ] ||
    fail "$how: after the stopped upgrade the program's directory holds $left"
  stop_program "$how"
  rm -rf "$work/elsewhere"
done

# --- Installers that must not run. Each case: a name and the site's
# arguments.
modified="$work/installers/modified" other_key="$work/installers/other-key"
mkdir -p "$modified" "$other_key"
cp "$demo_installer" "$demo_installer.minisig" "$modified/"
echo '# changed after signing' >>"$modified/TidewickReporterSetup.exe"
cp "$demo_installer" "$other_key/"
minisign -G -W -p "$other_key/key.pub" -s "$other_key/key.sec" >/dev/null
minisign -S -s "$other_key/key.sec" -m "$other_key/TidewickReporterSetup.exe" -t "TidewickReporter 1.1" >/dev/null
refused=(
  "modified|--installer $modified/TidewickReporterSetup.exe --latest-version 1.1"
  "other-key|--installer $other_key/TidewickReporterSetup.exe --latest-version 1.1"
  "offered-as-1.2|--installer $demo_installer --latest-version 1.2"
)
about_checked=""
for entry in "${refused[@]}"; do
  name=${entry%%|*}
  read -ra arguments <<<"${entry#*|}"
  rm -f "$TIDEWICK_DEMO_INSTALLER_RECORD"
  require start_site "${arguments[@]}"
  open_copy "$name" || continue
  if ! accept_offer "$name"; then
    kill_program
    continue
  fi
  wait_until 15 status_is "The Upgrade Failed." ||
    fail "$name: the offer's status line reads '$(status_text)', expected 'The Upgrade Failed.'"
  ! ls "$dir"/TidewickReporterUpgrade-*/TidewickReporterUpgrade.exe >/dev/null 2>&1 ||
    fail "$name: the refused installer was not deleted"
  # No, at 91,33 (50x14) in the 168x63 template, closes the offer again.
  if offer >/dev/null; then
    click_in_template "$(offer)" 116 40 168 63
    wait_while 10 offer >/dev/null || fail "$name: a click on No left the offer open"
  fi
  still_running "$name: after the failed upgrade" || continue

  if [ -z "$about_checked" ]; then
    about_checked=1
    click_about_button "$window"
    if wait_until 10 about_box >/dev/null; then
      activate "$(about_box)"
      xdotool key Escape
      wait_while 10 about_box >/dev/null || fail "Escape left the about box open"
    else
      fail "the About button opened no window titled 'About TidewickReporter'"
    fi
    still_running "around the about box" || continue
  fi

  stop_program "$name"
  files_written "$name"
  [ ! -e "$TIDEWICK_DEMO_INSTALLER_RECORD" ] || fail "$name: the refused installer ran"
done

finish
