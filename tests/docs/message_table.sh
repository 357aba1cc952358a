#!/usr/bin/env bash
# Fails when docs/architecture.md's message table and the message
# declarations (using X = MessageOf<number, payload, Delivery::how...>) under
# src/ disagree: a declaration without a row, a row naming no declaration or
# another number, a row whose "how" is not the declared delivery, or two
# declarations of one number that reach the same receiver.
set -euo pipefail
root=${1:?usage: message_table.sh <source root>}
doc="$root/docs/architecture.md"

# name number delivery, one line per declaration.
declarations=$(grep -rhoE --include='*.h' \
  'using [A-Za-z]+ = MessageOf<WM_[A-Z_]+, [^,]+, Delivery::[A-Za-z]+' "$root/src" |
  sed -E 's/using ([A-Za-z]+) = MessageOf<(WM_[A-Z_]+), [^,]+, Delivery::([A-Za-z]+)/\1 \2 \3/')
# name number how, one line per row of the table in the Messages section.
rows=$(sed -n '/^## Messages$/,/^## /p' "$doc" | grep -E '^\| `msg::' |
  sed -E 's/^\| `msg::([A-Za-z]+)` \(`(WM_[A-Z_]+)`\) \|[^|]*\| ([^|]*) \|.*/\1 \2 \3/')

status=0
fail() { echo "$*"; status=1; }

[ -n "$declarations" ] || fail "no message declarations found under $root/src"

# name receiver, one line per row: what follows the arrow of "from → to".
receivers=$(sed -n '/^## Messages$/,/^## /p' "$doc" | grep -E '^\| `msg::' |
  sed -E 's/^\| `msg::([A-Za-z]+)` \([^|]*\| [^|]*→ ([^|]*) \|.*/\1 \2/')

# One number may serve two flows, each with a declaration of its own, as
# long as no receiver gets both.
for number in $(awk '{ print $2 }' <<<"$declarations" | sort | uniq -d); do
  names=$(awk -v n="$number" '$2 == n { print $1 }' <<<"$declarations")
  shared=$(for name in $names; do awk -v n="$name" '$1 == n { $1 = ""; print }' <<<"$receivers" | sort -u; done |
    sort | uniq -d)
  [ -z "$shared" ] || fail "$number is declared more than once for one receiver ($shared):" $(sed 's/^/msg::/' <<<"$names")
done

while read -r name number delivery; do
  grep -qE "^$name " <<<"$rows" || fail "msg::$name ($number) has no row in the message table"
done <<<"$declarations"

while read -r name number how; do
  declared=$(awk -v n="$name" '$1 == n { print $2, $3 }' <<<"$declarations")
  if [ -z "$declared" ]; then
    fail "the message table names msg::$name, which is not declared"
    continue
  fi
  read -r declaredNumber delivery <<<"$declared"
  [ "$number" = "$declaredNumber" ] || fail "msg::$name is $declaredNumber, the table says $number"
  case "$delivery" in
    Posted) [[ "$how" == posted* && "$how" != *sent* ]] ;;
    Sent) [[ "$how" == sent* && "$how" != *posted* ]] ;;
    SentOrPosted) [[ "$how" == *sent* && "$how" == *posted* ]] ;;
    *) false ;;
  esac || fail "msg::$name is declared $delivery, the table says \"$how\""
done <<<"$rows"

exit $status
