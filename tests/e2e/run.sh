#!/bin/sh
# Runs end-to-end scripts through the client shell with a fresh home, then removes the home. Several scripts run one
# after another, each in a new mulan process over the same home, as a phone quits the client and opens it again.
# usage: run.sh [--pictures FOLDER] MULAN SCRIPT [SCRIPT...]
# A line "# args: ..." in a script gives further options of mulan (such as --force-update).
# With --pictures, a picture of every screen a script reaches goes into FOLDER/NAME (NAME: the script's name
# without .txt), emptied first.
set -u
pictures=
if [ $# -ge 1 ] && [ "$1" = "--pictures" ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [--pictures FOLDER] MULAN SCRIPT [SCRIPT...]" >&2; exit 2; }
  pictures=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--pictures FOLDER] MULAN SCRIPT [SCRIPT...]" >&2
  exit 2
fi
mulan=$1
shift
run=$(mktemp -d "${TMPDIR:-/tmp}/mulan-e2e.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT INT TERM
home=$run/home
# The secret store's key goes to the user's configuration folder: a fresh one beside the home, not the user's own.
export XDG_CONFIG_HOME="$run/config"
unset DBUS_SESSION_BUS_ADDRESS
for script in "$@"; do
  args=$(sed -n 's/^#[[:space:]]*args:[[:space:]]*//p' "$script" | head -n 1)
  if [ -n "$pictures" ]; then
    MULAN_PICTURES=$pictures/$(basename "$script" .txt)
    rm -rf "$MULAN_PICTURES"
    export MULAN_PICTURES
  fi
  # shellcheck disable=SC2086 # the options are words
  "$mulan" --home "$home" --script "$script" $args || exit $?
done
exit 0
