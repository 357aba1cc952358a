#!/usr/bin/env bash
# Installed where its user may not write, the program keeps its files in the
# user's own directories. The installed tree sits in a root-owned prefix whose
# directories are read-only and runs as "nobody" against the sample site:
# - with the XDG base variables unset, tw.bin and the lock tw.lock are in
#   ~/.config/TidewickReporter and archive.tw in
#   ~/.local/share/TidewickReporter, the directories it made are private
#   (0700), and nothing under the prefix has changed;
# - a second start by the same user brings the running program's window
#   back and ends, while another user's start runs a program of its own;
# - with XDG_CONFIG_HOME and XDG_DATA_HOME set elsewhere, the next run reads
#   and writes its files there and leaves those of the first run alone.
# On a failure a picture of the screen is left in SHOTS.
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null || ! getent passwd nobody daemon >/dev/null; then
  echo "needs root, runuser and the users nobody and daemon to run the program as two users"
  exit 77
fi
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments build site port shots
start_x_session
screenshot_failures "$shots" read_only_prefix
chmod 0755 "$work"

# install_into PREFIX: the installed tree, as `cmake --install` lays it out.
install_into() {
  cmake --install "$build" --prefix "$1" >/dev/null
}

prefix="$work/prefix"
install_into "$prefix"
chown -R root:root "$prefix"
find "$prefix" -type d -exec chmod 0555 {} +
chmod 0555 "$prefix/bin/TidewickReporter"
# Every entry under the prefix, with what a write would change.
prefix_state() { find "$prefix" -printf '%p %m %U %s %T@\n' | sort; }
prefix_before=$(prefix_state)

# own_directories USER: a home and a runtime directory of the user's own,
# none of the program's directories made yet.
own_directories() {
  mkdir -m 0700 "$work/home-$1" "$work/runtime-$1"
  chown "$1" "$work/home-$1" "$work/runtime-$1"
}
own_directories nobody
own_directories daemon
home="$work/home-nobody"

start_sample_site "$site" "$port" || exit 1

# program_as USER VARIABLE=VALUE...: sets command to the installed program
# run as USER with only those base variables set.
program_as() {
  local user=$1
  shift
  command=(runuser -u "$user" -- env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME
    HOME="$work/home-$user" XDG_RUNTIME_DIR="$work/runtime-$user" "$@" "$prefix/bin/TidewickReporter")
}

# start_as USER NAME VARIABLE=VALUE...: starts the program as program_as
# does and waits for its window; sets pid, runner and window. NAME names
# the run's log.
start_as() {
  local log="$work/$2.log"
  program_as "$1" "${@:3}"
  start_wrapped "$log" "${command[@]}" || { cat "$log"; fail "the program did not start"; finish; }
  window=$(main_window "$pid") || { fail "no window: $(tr '\n' ' ' <"$log")"; finish; }
}

# expect_file PATH [USER]: a regular file owned by USER, nobody if not
# given.
expect_file() {
  local user=${2:-nobody}
  [ -f "$1" ] && [ "$(stat -c %U "$1")" = "$user" ] ||
    fail "$1 is missing or not $user's: $(ls -la "$(dirname "$1")" 2>&1 | tr '\n' ' ')"
}

# expect_private DIR...: directories the program made, private to nobody.
expect_private() {
  local dir
  for dir in "$@"; do
    [ "$(stat -c '%a %U' "$dir" 2>&1)" = "700 nobody" ] ||
      fail "$dir: $(stat -c '%a %U' "$dir" 2>&1), expected 700 nobody"
  done
}

config="$home/.config/TidewickReporter"
data="$home/.local/share/TidewickReporter"
start_as nobody first
wait_until 10 test -e "$config/tw.lock" || fail "no tw.lock in $config while the program runs"

# The same user starting it again brings the running one forward.
xdotool windowminimize "$window"
wait_until 10 iconic || fail "minimising gave '$(window_state "$window")'"
program_as nobody
started=$SECONDS
again_status=0
(cd / && timeout 30 "${command[@]}") >"$work/again.log" 2>&1 || again_status=$?
[ "$again_status" = 0 ] || fail "the second start ended with $again_status: $(tr '\n' ' ' <"$work/again.log")"
[ $((SECONDS - started)) -le 8 ] || fail "the second start took $((SECONDS - started)) s to end"
wait_until 5 shown || fail "the running program's window did not come back"

# Another user's start is a program of its own, with files of its own.
first_pid=$pid first_runner=$runner
start_as daemon other
wait_until 10 test -e "$work/home-daemon/.config/TidewickReporter/tw.lock" || fail "no tw.lock for the other user"
# SIGTERM, as a desktop's logout sends it; the program saves and ends.
end_wrapped
expect_file "$work/home-daemon/.config/TidewickReporter/tw.bin" daemon
kill -0 "$first_pid" 2>/dev/null || fail "the first user's program ended"
pid=$first_pid runner=$first_runner
end_wrapped
expect_file "$config/tw.bin"
grep -q '^RefreshTime=' "$config/tw.bin" || fail "tw.bin holds no options: $(cat "$config/tw.bin")"
expect_file "$data/archive.tw"
[ "$(stat -c %s "$data/archive.tw")" -ge 4 ] || fail "archive.tw is not an archive"
expect_private "$home/.config" "$config" "$home/.local" "$home/.local/share" "$data"
[ "$(prefix_state)" = "$prefix_before" ] || {
  fail "the prefix changed"
  diff <(echo "$prefix_before") <(prefix_state) || true
}

# The second run's settings directory holds options of its own, which it
# must read; its data directory is made by the program.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere/config/TidewickReporter"
printf 'RefreshTime=7\r\n' >"$elsewhere/config/TidewickReporter/tw.bin"
chown -R nobody "$elsewhere"
first_files=$(md5sum "$config/tw.bin" "$data/archive.tw")
start_as nobody second XDG_CONFIG_HOME="$elsewhere/config" XDG_DATA_HOME="$elsewhere/data"
wait_until 10 test -e "$elsewhere/config/TidewickReporter/tw.lock" ||
  fail "no tw.lock in $elsewhere/config/TidewickReporter while the program runs"
end_wrapped
grep -q '^RefreshTime=7' "$elsewhere/config/TidewickReporter/tw.bin" ||
  fail "the options in XDG_CONFIG_HOME were not kept: $(cat "$elsewhere/config/TidewickReporter/tw.bin")"
expect_file "$elsewhere/data/TidewickReporter/archive.tw"
expect_private "$elsewhere/data" "$elsewhere/data/TidewickReporter"
[ "$(md5sum "$config/tw.bin" "$data/archive.tw")" = "$first_files" ] ||
  fail "the second run changed the first run's files"
[ "$(prefix_state)" = "$prefix_before" ] || fail "the prefix changed in the second run"
finish
