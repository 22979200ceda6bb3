#!/usr/bin/env bash
# Prints the line coverage of the library sources after a run of the tests in a
# --coverage build: one line per file, then one per folder and the total. With
# gcovr (headers merged over every translation unit) when it is installed,
# otherwise from plain gcov (the .cpp files only).
# Usage: tools/coverage-report.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
root=$(pwd)
report=$build/coverage.txt
# The library folders; tests, benchmarks and fuzz targets are not measured.
folders='(platform|runtime|gco|geometry|fixer|parasolid|catia4|nx|dbio|programs|addin|dialogs)/'

# Reads "file covered total" lines and prints the table by file, by folder
# and in all.
summarise() {
  sort | awk '
    function line(name, covered, total) {
      printf "%-60s %7d %7d %6.1f%%\n", name, covered, total, total ? 100 * covered / total : 100
    }
    BEGIN { printf "%-60s %7s %7s %7s\n", "file", "covered", "lines", "cover" }
    {
      line($1, $2, $3)
      folder = $1; sub(/\/[^\/]*$/, "", folder)
      if (!(folder in folder_total)) order[++folders] = folder
      folder_covered[folder] += $2; folder_total[folder] += $3
      all_covered += $2; all_total += $3
    }
    END {
      printf "\n%-60s %7s %7s %7s\n", "folder", "covered", "lines", "cover"
      for (i = 1; i <= folders; ++i) line(order[i] "/", folder_covered[order[i]], folder_total[order[i]])
      line("total", all_covered, all_total)
    }'
}

if command -v gcovr >/dev/null 2>&1; then
  # The compiler checks of CMake leave coverage notes with no data: not searched.
  gcovr --root "$root" --object-directory "$build" --filter "$folders" \
    --exclude-directories "$build/CMakeFiles/[0-9.]+" \
    --json-summary "$build/coverage.json" >/dev/null
  python3 - "$build/coverage.json" <<'EOF' | summarise | tee "$report"
import json, sys
for f in json.load(open(sys.argv[1]))["files"]:
    print(f["filename"], f["line_covered"], f["line_total"])
EOF
else
  echo "(gcovr not installed: plain gcov, .cpp files only)"
  # One object per source file: gcov -n prints "File '...'" and then
  # "Lines executed:P% of N" for it and for each header it includes, and at
  # the end a total that belongs to no file.
  find "$build" -name '*.gcda' ! -path '*/tests/*' ! -path '*/bench/*' -print0 |
    xargs -0 -r gcov -n 2>/dev/null |
    awk -v root="$root/" -v folders="^$folders" '
      /^File / { file = $2; gsub(/\047/, "", file); sub(root, "", file); next }
      /^Lines executed:/ && file ~ folders && file ~ /\.cpp$/ {
        split($2, p, /[:%]/); total = $4
        printf "%s %d %d\n", file, p[2] * total / 100 + 0.5, total
      }
      /^Lines executed:/ { file = "" }' | summarise | tee "$report"
fi
echo "(written to $report)"
