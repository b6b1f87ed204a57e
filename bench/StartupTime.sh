#!/usr/bin/env bash
# The program's start-up as a user waits for it: from the start of the
# process until its main window shows, and its resident memory (VmRSS) a
# second later, on a first start (a home of its own) off the network.
# Needs an X server: run it on a virtual one.
#
#   tests/on-virtual-display.sh bench/StartupTime.sh build/release/program/ArclumePro [ROUNDS]
#
# LAUNCH prefixes the program's command (LAUNCH="taskset -c 6" pins the
# program alone to a core). Prints each round and the median of the rounds
# (3 unless given): when the splash showed, when the main window did, and
# the main window's time beyond the splash's hold, its shortest time of
# 3.6 s: the start-up's own work.
set -euo pipefail
program=$1
rounds=${2:-3}
readonly splashHold=3.6

measure() {
  local home start pid window="" splash=""
  home=$(mktemp -d)
  start=$(date +%s.%N)
  HOME=$home XDG_CONFIG_HOME=$home/.config DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
    ${LAUNCH:-} "$program" -noupdate -nowelcome >/dev/null 2>&1 &
  pid=$!
  # The main window is the one named with the program's version.
  while [ -z "$window" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its main window showed" >&2; exit 1; }
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ -n "$splash" ] || splash=$(date +%s.%N)
      if xdotool getwindowname "$id" 2>/dev/null | grep -Eq ' [0-9]+\.[0-9]+[a-z]*$'; then window=$id; fi
    done
    [ -n "$window" ] || sleep 0.02
  done
  local shown rss
  shown=$(date +%s.%N)
  sleep 1
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  awk -v s="$start" -v p="$splash" -v e="$shown" -v h="$splashHold" -v r="$rss" \
    'BEGIN { printf "%.3f %.3f %.1f %.3f\n", e - s, e - s - h, r / 1024, p - s }'
}

results=()
for ((i = 1; i <= rounds; ++i)); do
  line=$(measure)
  results+=("$line")
  read -r total work rss splashAt <<<"$line"
  echo "round $i: splash after $splashAt s, main window after $total s (splash hold $splashHold s + $work s)," \
    "resident $rss MB"
done
printf '%s\n' "${results[@]}" | sort -n | awk -v n="$rounds" 'NR == int((n + 1) / 2) {
  printf "median: main window after %s s (%s s beyond the splash hold), resident %s MB\n", $1, $2, $3 }'
