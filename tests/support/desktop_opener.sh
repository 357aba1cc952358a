# Sourced by end-to-end scripts: a stand-in for the desktop's opener of
# addresses, so that a test sees what the program opens and no browser
# ever starts.

# stand_in_opener DIR RECORD [STATUS]: puts an xdg-open into DIR that
# appends each call to RECORD: a line "call N" with its number of arguments,
# then each argument on a line of its own. It ends with the status written
# in the file STATUS, 0 when there is none. Start the program with DIR first
# on its PATH.
stand_in_opener() {
  mkdir -p "$1"
  cat >"$1/xdg-open" <<OPENER
#!/bin/sh
{ echo "call \$#"; printf '%s\n' "\$@"; } >>'$2'
exit \$(cat '${3:-}' 2>/dev/null || echo 0)
OPENER
  chmod +x "$1/xdg-open"
}
