# Sourced first by every end-to-end script (through e2e_preamble.sh): the
# script runs again in a network namespace of its own, where only its own
# loopback is, so the news site's port and the abstract sockets of its X
# server and buses are its alone and scripts can run side by side. The
# X server's and the buses' files in /tmp are shared as before; each script
# starts its own. TIDEWICK_E2E_NAMESPACES tells the run inside (and the runs
# it starts) what it is in: the unshare options used, or "shared" when the
# machine refused them.

# enter_own_namespaces [-m] ARGUMENT...: unless the run is inside already,
# runs the script again with those arguments in a network namespace of its
# own, and with -m a mount namespace of its own too, where mount works.
# Root unshares as itself; another user only through a user namespace that
# maps it to root, long enough to bring the loopback up (and, for -m, for
# the whole run, since mounting needs it), then as itself again. Returns
# only when the machine refuses: without -m the script then goes on in the
# shared network, on the build's port (ctest then runs such tests one at a
# time); with -m it is up to the script.
enter_own_namespaces() {
  local mounts="" way
  [ "${1:-}" != -m ] || { mounts=-m; shift; }
  [ -z "${TIDEWICK_E2E_NAMESPACES:-}" ] || return 0
  for way in "-n${mounts:+ $mounts}" "-r -n${mounts:+ $mounts}" ${mounts:+"$mounts" "-r $mounts"}; do
    namespace_command "$way"
    if "${unshare_command[@]}" sh -c "${mounts:+mount -t tmpfs -o size=1m tmpfs /mnt}" 2>/dev/null; then
      export TIDEWICK_E2E_NAMESPACES=$way
      exec "${unshare_command[@]}" "$0" "$@"
    fi
  done
  [ -z "$mounts" ] || return 1
  echo "this machine refuses a network namespace of the test's own (unshare -n, unshare -r -n): on the shared network"
  export TIDEWICK_E2E_NAMESPACES=shared
}

# namespace_command OPTIONS: sets unshare_command to the command that runs
# the command after it in new namespaces of those unshare options (one word
# each), a new network's loopback up; a user mapped to root to unshare is
# itself again for that command, unless it must mount.
namespace_command() {
  local options=() setup="" as_user=()
  read -r -a options <<<"$1"
  [[ " ${options[*]} " != *" -n "* ]] || setup="ip link set lo up && "
  if [[ " ${options[*]} " == *" -r "* && " ${options[*]} " != *" -m "* ]]; then
    as_user=(unshare "--map-user=$(id -u)" "--map-group=$(id -g)" --)
  fi
  unshare_command=(unshare "${options[@]}" -- sh -c "${setup}exec \"\$@\"" sh "${as_user[@]}")
}
