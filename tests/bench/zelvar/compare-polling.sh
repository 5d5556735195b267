#!/usr/bin/env bash
# Compares the engine's throughput with and without the wizard's polling loop on a 1 GiB file.
#   tests/bench/zelvar/compare-polling.sh [MIB] [FOLDER]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
mib=${1:-1024}
work=${2:-$BUILD/bench-polling}
mkdir -p "$work/install"
cp "$ROOT/dist/win64/zelvar.dll" "$work/install/"
winpath() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }
wine_start
"$WINE" "$BUILD/win64/tests/bench/zelvar/zelvar_polling_bench.exe" "$(winpath "$work/install")" \
  "$(winpath "$work")\\big.bin" "$mib" </dev/null 2>/dev/null
rm -rf "$work"
