#!/bin/sh
# Runs one end-to-end script through the client shell with a fresh home, then removes the home.
# usage: run.sh MULAN SCRIPT
# A line "# args: ..." in the script gives further options of mulan (such as --force-update).
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 MULAN SCRIPT" >&2
  exit 2
fi
mulan=$1
script=$2
run=$(mktemp -d "${TMPDIR:-/tmp}/mulan-e2e.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT INT TERM
home=$run/home
args=$(sed -n 's/^#[[:space:]]*args:[[:space:]]*//p' "$script" | head -n 1)
# The secret store's key goes to the user's configuration folder: a fresh one beside the home, not the user's own.
export XDG_CONFIG_HOME="$run/config"
unset DBUS_SESSION_BUS_ADDRESS
# shellcheck disable=SC2086 # the options are words
"$mulan" --home "$home" --script "$script" $args
status=$?
exit $status
