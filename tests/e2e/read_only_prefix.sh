#!/usr/bin/env bash
# Installed where its user may not write, the program keeps its files in the
# user's own directories. The program sits in a root-owned prefix whose
# directories are read-only and runs as "nobody" against the sample site:
# - with the XDG base variables unset, tw.bin and the lock tw.lock are in
#   ~/.config/TidewickReporter and archive.tw in
#   ~/.local/share/TidewickReporter, the directories it made are private
#   (0700), and nothing under the prefix has changed;
# - with XDG_CONFIG_HOME and XDG_DATA_HOME set elsewhere, the next run reads
#   and writes its files there and leaves those of the first run alone.
# On a failure a picture of the screen is left in SHOTS.
set -euo pipefail
binary=$1 site=$2 port=$3 shots=$4
rm -f "$shots/read_only_prefix.png"
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null; then
  echo "needs root and runuser to run the program as nobody"
  exit 77
fi
. "$here/../support/x_session.sh"
. "$here/../support/program_run.sh"
start_x_session
work=$(mktemp -d)
site_pid=""
cleanup() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work"

# install_into PREFIX: the program as an installation lays it out, with
# the executable in PREFIX/bin.
install_into() {
  mkdir -p "$1/bin"
  cp "$binary" "$1/bin/TidewickReporter"
}

prefix="$work/prefix"
install_into "$prefix"
chown -R root:root "$prefix"
find "$prefix" -type d -exec chmod 0555 {} +
chmod 0555 "$prefix/bin/TidewickReporter"
# Every entry under the prefix, with what a write would change.
prefix_state() { find "$prefix" -printf '%p %m %U %s %T@\n' | sort; }
prefix_before=$(prefix_state)

# The user's own directories, none of the program's made yet.
home="$work/home"
runtime="$work/runtime"
mkdir -m 0700 "$home" "$runtime"
chown nobody "$home" "$runtime"

"$site" --port "$port" >"$work/site.out" 2>&1 &
site_pid=$!
wait_until 10 grep -qs listening "$work/site.out" || { cat "$work/site.out"; exit 1; }

# run_as_nobody NAME VARIABLE=VALUE...: starts the installed program as
# nobody with only those base variables set; sets pid and runner. NAME
# names the run's log.
run_as_nobody() {
  local name=$1
  shift
  (cd / && exec runuser -u nobody -- env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
    HOME="$home" XDG_RUNTIME_DIR="$runtime" "$@" "$prefix/bin/TidewickReporter") >"$work/$name.log" 2>&1 &
  runner=$!
  pid=""
  for _ in $(seq 100); do
    pid=$(pgrep -P "$runner" || true)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { cat "$work/$name.log"; fail "the program did not start"; end_checks; }
  wait_for_window "$pid" || fail "no window: $(tr '\n' ' ' <"$work/$name.log")"
}

# picture_on_failure: once a check has failed, the screen as it is then,
# taken once.
picture_on_failure() {
  if [ "$failures" -ne 0 ] && [ ! -e "$shots/read_only_prefix.png" ]; then
    mkdir -p "$shots"
    import -window root "$shots/read_only_prefix.png" 2>/dev/null &&
      echo "screen at the failure: $shots/read_only_prefix.png"
  fi
}

# end_program: SIGTERM, as a desktop's logout sends it; the program saves
# and ends.
end_program() {
  picture_on_failure
  kill -TERM "$pid"
  wait_while 30 kill -0 "$pid" 2>/dev/null || fail "the program did not end after SIGTERM"
  wait "$runner" 2>/dev/null || true
}

end_checks() {
  picture_on_failure
  finish
}

# expect_file PATH: a regular file owned by nobody.
expect_file() {
  [ -f "$1" ] && [ "$(stat -c %U "$1")" = nobody ] || fail "$1 is missing or not nobody's: $(ls -la "$(dirname "$1")" 2>&1 | tr '\n' ' ')"
}

# expect_private DIR...: directories the program made, private to nobody.
expect_private() {
  local dir
  for dir in "$@"; do
    [ "$(stat -c '%a %U' "$dir" 2>&1)" = "700 nobody" ] || fail "$dir: $(stat -c '%a %U' "$dir" 2>&1), expected 700 nobody"
  done
}

config="$home/.config/TidewickReporter"
data="$home/.local/share/TidewickReporter"
run_as_nobody first
wait_until 10 test -e "$config/tw.lock" || fail "no tw.lock in $config while the program runs"
end_program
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
run_as_nobody second XDG_CONFIG_HOME="$elsewhere/config" XDG_DATA_HOME="$elsewhere/data"
wait_until 10 test -e "$elsewhere/config/TidewickReporter/tw.lock" ||
  fail "no tw.lock in $elsewhere/config/TidewickReporter while the program runs"
end_program
grep -q '^RefreshTime=7' "$elsewhere/config/TidewickReporter/tw.bin" ||
  fail "the options in XDG_CONFIG_HOME were not kept: $(cat "$elsewhere/config/TidewickReporter/tw.bin")"
expect_file "$elsewhere/data/TidewickReporter/archive.tw"
expect_private "$elsewhere/data" "$elsewhere/data/TidewickReporter"
[ "$(md5sum "$config/tw.bin" "$data/archive.tw")" = "$first_files" ] || fail "the second run changed the first run's files"
[ "$(prefix_state)" = "$prefix_before" ] || fail "the prefix changed in the second run"
end_checks
