# Sourced by end-to-end scripts: a stand-in for the desktop's opener of
# addresses, so that a test sees what the program opens and no browser
# ever starts.

# stand_in_opener DIR RECORD: puts an xdg-open into DIR that appends each
# call to RECORD: a line "call N" with its number of arguments, then each
# argument on a line of its own. Start the program with DIR first on its
# PATH.
stand_in_opener() {
  mkdir -p "$1"
  cat >"$1/xdg-open" <<OPENER
#!/bin/sh
{ echo "call \$#"; printf '%s\n' "\$@"; } >>'$2'
OPENER
  chmod +x "$1/xdg-open"
}
