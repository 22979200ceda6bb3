#!/usr/bin/env bash
# The main job: translates the sample CATIA V4 model of tests/fixtures/programs
# into a text and a binary neutral file with v4toneutral, then lists the other
# programs and whether they are built yet.
set -u
bin=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/demo
model=$root/tests/fixtures/programs/sample.model
mask=$root/tests/fixtures/programs/sample.msk
if [ ! -x "$bin/v4toneutral" ]; then
  echo "program v4toneutral: not built ($bin/v4toneutral)" >&2
  exit 1
fi
rm -rf "$out" && mkdir -p "$out"
status=0
for form in ascii binary; do
  kvn=$out/sample_$form.kvn
  TEMP=$out KWC_PROG_FILE=$out/progress_$form.log \
    "$bin/v4toneutral" "$model" "$kvn" $form draft mask "$mask" >"$out/screen_$form.txt"
  code=$?
  if [ $code -ne 0 ] || [ ! -s "$kvn" ]; then
    echo "v4toneutral ($form) failed with completion code $code; see $out/screen_$form.txt" >&2
    status=1
    continue
  fi
  echo "v4toneutral: $model -> $kvn ($(wc -c <"$kvn") bytes, progress file $out/progress_$form.log)"
done
sed -n '/List of entities/,/^  $/p' "$out/screen_ascii.txt"
for p in v4tohost hosttov4 neutraltov4; do
  if [ -x "$bin/$p" ]; then echo "program $p: built ($bin/$p)"; else echo "program $p: not built yet"; fi
done
exit $status
