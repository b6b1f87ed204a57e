#!/usr/bin/env bash
# on-virtual-display.sh COMMAND [ARGUMENT...]
# Runs the command on a virtual X server of its own (Xvfb, on a screen of
# 1280x1024 at 24 bits as xvfb-run gives), then stops the server however
# the command ended and exits with the command's exit code.
#
# The server picks a free display itself (-displayfd) and says which once
# it accepts connections. `xvfb-run -a` instead guesses a free number from
# the lock files in /tmp and starts the server on it: servers started at the
# same moment guess the same one and all but one fail, and only its retries
# keep a command off another one's display. The command gets the new
# display and a cookie of its own to reach it, never the DISPLAY it was
# started with.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
fi
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (packages xvfb and xauth)" >&2; exit 127; }
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/on-virtual-display.XXXXXX")
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    # Waited for, so that its display is free again when this ends.
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap stop_server EXIT
# A stop asked of this script stops the server too (through the EXIT trap).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie of its file whatever display it names; the
# command's file names the display the server took.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$folder/server" "$folder/authority"
xauth -q -f "$folder/server" add :0 . "$cookie"
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$folder/server" \
  3>"$folder/display" 2>"$folder/server.log" </dev/null &
server=$!
number=""
read -r number <"$folder/display" || true
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
  echo "$0: the virtual X server did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi
xauth -q -f "$folder/authority" add ":$number" . "$cookie"

status=0
env -u WAYLAND_DISPLAY DISPLAY=":$number" XAUTHORITY="$folder/authority" "$@" || status=$?
exit "$status"
