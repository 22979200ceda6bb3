#!/usr/bin/env bash
# Checks that the build tools and libraries are present. As root it installs what
# is missing with apt-get; otherwise it prints the exact install line and fails.
set -u
want_fuzz=${1:-}
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd make make
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/gmock/gmock.h libgmock-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
need_file /usr/include/expat.h libexpat1-dev
# Open CASCADE, the geometry engine behind the kernel layer (platform/kernel/).
need_file /usr/include/opencascade/Standard.hxx libocct-foundation-dev
need_file /usr/include/opencascade/BRep_Builder.hxx libocct-modeling-data-dev
need_file /usr/include/opencascade/BRepAlgoAPI_Fuse.hxx libocct-modeling-algorithms-dev
# Its document and STEP toolkits: the outside reference of the NX stand-in's tests
# (tests/support/xcaf_reference/).
need_file /usr/include/opencascade/TDocStd_Document.hxx libocct-ocaf-dev
need_file /usr/include/opencascade/STEPCAFControl_Writer.hxx libocct-data-exchange-dev
if [ "$want_fuzz" = fuzz ]; then
  need_cmd clang++ clang
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
    || missing+=("libclang-rt-dev")
fi

# The coverage report uses gcovr when it can be had and falls back to plain
# gcov without it, so gcovr is installed when possible and never required.
optional_gcovr() {
  [ "${1:-}" = coverage ] || return 0
  command -v gcovr >/dev/null 2>&1 && return 0
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gcovr >/dev/null 2>&1 \
      || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gcovr; } \
      || echo "gcovr could not be installed: plain gcov report" >&2
  else
    echo "Optional, as root: apt-get install -y gcovr (a plain gcov report meanwhile)" >&2
  fi
  return 0
}

[ ${#missing[@]} -eq 0 ] && { optional_gcovr "$want_fuzz"; exit 0; }
line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing build dependencies: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" && { optional_gcovr "$want_fuzz"; exit 0; }
  echo "Installing failed; run: $line" >&2
  exit 1
fi
echo "Missing build dependencies. Run as root:" >&2
echo "  $line" >&2
exit 1
