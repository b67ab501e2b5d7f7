#!/usr/bin/env bash
# Runs a link command once one of the machine's link slots is free. A big program's link takes a
# gigabyte or more, and every build folder on the machine links at once at the end of a build; the
# slots (one per 4 GB of memory, or LONGSHOT_LINK_SLOTS) keep them from running it out of memory.
set -u
slots=${LONGSHOT_LINK_SLOTS:-$(awk '/^MemTotal:/ { print int($2 / 4194304) }' /proc/meminfo)}
[[ "$slots" =~ ^[0-9]+$ ]] && (( slots >= 1 )) || slots=1
dir=${TMPDIR:-/tmp}/longshot-link-slots-$(id -u)
mkdir -p "$dir"
while :; do
  for ((i = 0; i < slots; i++)); do
    exec {fd}>>"$dir/$i"
    if flock -n "$fd"; then
      "$@"
      exit $?
    fi
    exec {fd}>&-
  done
  sleep 0.1
done
