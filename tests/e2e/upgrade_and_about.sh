#!/usr/bin/env bash
# The real program offered version 1.1 by the sample site, with the demo
# installer this build signed:
# - Enter on the offer downloads the installer, starts it with the single
#   argument "/SILENT" and the program exits 0 with its settings and archive
#   written;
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
# In a directory of its own that only the user may enter.
installer=$(ls -d "$dir"/TidewickReporterUpgrade-??????/TidewickReporterUpgrade.exe 2>/dev/null || true)
if [ -z "$installer" ]; then
  fail "no downloaded installer in a TidewickReporterUpgrade-XXXXXX directory: $(ls "$dir" | tr '\n' ' ')"
else
  modes="$(stat -c %a "$(dirname "$installer")") $(stat -c %a "$installer")"
  [ "$modes" = "700 700" ] || fail "the installer's directory and file have modes '$modes', expected 700 700"
fi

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
