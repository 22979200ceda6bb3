#!/usr/bin/env bash
# The main job: translates the sample CATIA V4 model of tests/fixtures/programs
# into a text and a binary neutral file with v4toneutral, lists the other
# programs and whether they are built yet, and ends with the two round trips of the
# sample: through CATIA V4 and back (neutraltov4, v4toneutral, kvn_compare), and
# through an NX part (v4tohost, hosttov4, v4toneutral).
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

# The round trip: the sample's neutral file written as a CATIA V4 model by
# neutraltov4 (names as identifiers, NURBS as NURBS), read back by v4toneutral,
# and both neutral files compared. Drawings stay out: the drafting writer adds
# the draft's own views, which a read-back takes as views of their own.
rt=$out/round_trip
mkdir -p "$rt"
TEMP=$rt KWC_PROG_FILE=$rt/progress_1.log \
  "$bin/v4toneutral" "$model" "$rt/sample.kvn" ascii mask "$mask" >"$rt/screen_1.txt"
code1=$?
TEMP=$rt KWC_PROG_FILE=$rt/progress_2.log \
  "$bin/neutraltov4" "$rt/sample.kvn" "$rt/sample.model" SAMPLE use_tag nurbs >"$rt/screen_2.txt"
code2=$?
TEMP=$rt KWC_PROG_FILE=$rt/progress_3.log \
  "$bin/v4toneutral" "$rt/sample.model" "$rt/sample_back.kvn" ascii mask "$mask" >"$rt/screen_3.txt"
code3=$?
echo "neutraltov4: $rt/sample.kvn -> $rt/sample.model (completion code $code2)"
echo "v4toneutral: $rt/sample.model -> $rt/sample_back.kvn (completion code $code3)"
if [ $code1 -ne 0 ] || [ $code2 -ne 0 ] || [ $code3 -ne 0 ] ||
   ! "$bin/tools/kvn_compare/kvn_compare" "$rt/sample.kvn" "$rt/sample_back.kvn"; then
  echo "round trip failed; see $rt" >&2
  status=1
else
  echo "round trip: the neutral model came back the same"
fi

# The second round trip, through an NX part: v4tohost writes the sample as a part, hosttov4 reads
# the part and writes it as a CATIA V4 model, v4toneutral reads that model; the entities it lists
# per kind are compared with the first read's. v4tohost reads the sample with the same mask as
# v4toneutral, so that its NURBS curve and net are written too.
rt2=$out/round_trip_nx
mkdir -p "$rt2"
if [ -x "$bin/v4tohost" ] && [ -x "$bin/hosttov4" ]; then
  TEMP=$rt2 KWC_PROG_FILE=$rt2/progress_1.log \
    "$bin/v4tohost" "$model" "$rt2/sample.prt" mask "$mask" >"$rt2/screen_1.txt"
  code1=$?
  TEMP=$rt2 KWC_PROG_FILE=$rt2/progress_2.log \
    "$bin/hosttov4" "$rt2/sample.prt" "$rt2/sample.model" SAMPLE >"$rt2/screen_2.txt"
  code2=$?
  TEMP=$rt2 KWC_PROG_FILE=$rt2/progress_3.log \
    "$bin/v4toneutral" "$rt2/sample.model" "$rt2/sample_back.kvn" ascii mask "$mask" \
    >"$rt2/screen_3.txt"
  code3=$?
  echo "v4tohost: $model -> $rt2/sample.prt (completion code $code1)"
  echo "hosttov4: $rt2/sample.prt -> $rt2/sample.model (completion code $code2)"
  echo "v4toneutral: $rt2/sample.model -> $rt2/sample_back.kvn (completion code $code3)"
  if [ $code1 -ne 0 ] || [ $code2 -ne 0 ] || [ $code3 -ne 0 ]; then
    echo "round trip through an NX part failed; see $rt2" >&2
    status=1
  else
    sed -n '/List of entities/,/^  $/p' "$rt/screen_1.txt" >"$rt2/entities_before.txt"
    sed -n '/List of entities/,/^  $/p' "$rt2/screen_3.txt" >"$rt2/entities_after.txt"
    if diff "$rt2/entities_before.txt" "$rt2/entities_after.txt" >"$rt2/entities.diff"; then
      echo "round trip through an NX part: the same entities per kind came back"
    else
      echo "round trip through an NX part: entities per kind before (<) and after (>):"
      sed -n '/^[<>]/p' "$rt2/entities.diff"
      echo "  (see $rt2)"
      status=1
    fi
  fi
else
  echo "round trip through an NX part: v4tohost or hosttov4 not built"
  status=1
fi
exit $status
