#!/bin/sh
# The sample site's demo installer: it installs nothing. It records that it
# ran, when and with which arguments, into $TIDEWICK_DEMO_INSTALLER_RECORD if
# that is set, else into demo-installer-ran.txt in the working directory it
# was given (the program starts it through a descriptor, so it has no
# directory of its own to name), and exits.
record=${TIDEWICK_DEMO_INSTALLER_RECORD:-demo-installer-ran.txt}
{
  echo "TidewickReporter demo installer ran at $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "arguments: $#"
  for argument in "$@"; do
    echo "$argument"
  done
} >>"$record"
exit 0
