#!/usr/bin/env bash
# The main job. Until the first translator exists it lists which programs were built.
set -u
bin=${1:-build/release}
progs=(v4tohost hosttov4 v4toneutral neutraltov4)
found=0
for p in "${progs[@]}"; do
  if [ -x "$bin/$p" ]; then
    echo "program $p: built ($bin/$p)"
    found=$((found + 1))
  else
    echo "program $p: not built yet"
  fi
done
echo "$found of ${#progs[@]} programs built."
