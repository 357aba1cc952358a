#!/usr/bin/env bash
# Options changed as a user does, in the real program under Xvfb with
# openbox and trayer, against a news site whose page stays the same:
# - a headline filter and a URL filter added in the options dialog take
#   their headlines off the current list at the next pass;
# - after the window's close box (the window manager's Close), tw.bin holds
#   what the dialog changed: the filters, "Minimize to tray" off and the
#   new refresh time;
# - started again with a page fetch every second, the filters keep both
#   headlines out of the list at every later pass;
# - options changed once more and the program ended with SIGTERM: tw.bin
#   holds the new values and the filters.
. "$(dirname "$0")/../support/e2e_preamble.sh"
arguments binary server clipboard port shots
start_x_session
start_tray
screenshot_failures "$shots" options_flows

dir="$work/program"
program_copy "$dir"
# The dialog saves one minute at the least; tw.bin can ask for a page
# every second.
write_settings "$dir" MinToTray=1 RefreshTime=0 WindowX=100 WindowY=50
news_page '<a href="/a.html">Alpha</a>' '<a href="/b.html">Bravo</a>' \
  '<a href="/c.html">Charlie</a>' '<a href="/d.html">Delta</a>' >"$work/front.html"
log="$work/requests.log"
start_page_server "$server" "$port" 1 "$log" "$work/front.html" || exit 1
delta_url="http://127.0.0.1:$port/d.html"

program_state() { running && echo "running" || echo "ended: $(tr '\n' ' ' <"$dir/output.log")"; }

# current_rows_are ROW..., current_rows: what the current list shows, read
# after a click on its top row has given it the focus.
focus_current_list() { xdotool mousemove --window "$window" 40 $((top + height / 2)) click 1; }
current_rows_are() {
  focus_current_list
  rows_are "$window" "$@"
}
current_rows() {
  focus_current_list
  list_rows "$window" | tr '\n' '|'
}

# In the options dialog's template: enter_option X Y TEXT replaces an edit
# box's text, choose_filter_type KEY picks the type above (Up) or below
# (Down) the shown one.
enter_option() {
  click_in_options "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
}
choose_filter_type() {
  click_in_options 35 119
  sleep 0.3
  xdotool key "$1" Return
}

# open_dialog: open_options, with a failed check when no dialog opened.
open_dialog() { open_options || { fail "the Options button opened no options dialog"; return 1; }; }
save_options() {
  click_in_options 133 275
  wait_while 10 options_dialog "$pid" >/dev/null || fail "Save left the options dialog open"
}

# settings_are LINE...: tw.bin holds exactly these lines, each ended by CR LF.
settings_are() { printf '%s\r\n' "$@" | cmp -s - "$dir/tw.bin"; }
show_settings() { tr -d '\r' <"$dir/tw.bin" | tr '\n' '|'; }
filter_lines=(FilterType=1 "FilterValue=$delta_url" FilterType=0 FilterValue=Charlie)

# --- Filters added in the dialog, then the close box.
step start
require open_focused "$dir"
wait_until 20 rows_are "$window" Alpha Bravo Charlie Delta ||
  { fail "the current list shows '$(current_rows)', expected Alpha|Bravo|Charlie|Delta"; finish; }
read -r top height <<<"$(top_row "$window")"

step add-filters
require open_dialog
choose_filter_type Down
enter_option 117 119 "$delta_url"
click_in_options 190 119 # Add
choose_filter_type Up
enter_option 117 119 Charlie
click_in_options 190 119
click_in_options 22 37 # "Minimize to tray", ticked
enter_option 135 20 7
save_options

step filtered
wait_until 10 current_rows_are Alpha Bravo ||
  fail "after the filters were saved the current list shows '$(current_rows)', expected Alpha|Bravo"

step close-box
timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+F4
ends_by_itself 10 "the window manager's Close" || true
settings_are ArchiveImediate=1 ArchiveTime=4 ArchiveUnits=1 AutoArchive=1 MinToTray=0 RefreshTime=7 RefreshUnits=0 \
  WindowX=100 WindowY=50 "${filter_lines[@]}" ||
  fail "after the close box tw.bin holds '$(show_settings)'"

# --- The filters at every later pass, then SIGTERM.
step later-passes
sed -i 's/^RefreshTime=7\r$/RefreshTime=0\r/' "$dir/tw.bin"
require open_focused "$dir"
# The list is read again and again while the page is fetched five times.
# A slow copy may repeat a row, but never shows one the list did not have.
fetched=$(front_page_requests "$log")
filtered_shown=""
read_while_fetching() {
  local rows
  rows=$(current_rows)
  case "|$rows" in
    *"|Charlie|"* | *"|Delta|"*) filtered_shown=$rows ;;
  esac
  [ "$(front_page_requests "$log")" -ge $((fetched + 5)) ]
}
wait_until 20 read_while_fetching ||
  fail "the page was fetched only $(($(front_page_requests "$log") - fetched)) times in 20 s; the program $(program_state)"
[ -z "$filtered_shown" ] || fail "with the saved filters the current list showed '$filtered_shown'"
wait_until 10 current_rows_are Alpha Bravo ||
  fail "with the saved filters the current list shows '$(current_rows)', expected Alpha|Bravo"

step sigterm
require open_dialog
click_in_options 22 37 # "Minimize to tray", clear
click_in_options 20 87 # "Archive links immediately on opening", ticked
enter_option 138 72 12
enter_option 135 20 3
save_options
stop_program
settings_are ArchiveImediate=0 ArchiveTime=12 ArchiveUnits=1 AutoArchive=1 MinToTray=1 RefreshTime=3 RefreshUnits=0 \
  WindowX=100 WindowY=50 "${filter_lines[@]}" ||
  fail "after SIGTERM tw.bin holds '$(show_settings)'"
finish
