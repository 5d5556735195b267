#!/usr/bin/env bash
# Compares the engine's throughput with and without the wizard's polling loop on a 1 GiB file, in
# paired rounds whose order alternates (median of the per-round ratios).
#   tests/bench/zelvar/compare-polling.sh [MIB] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
mib=${1:-1024}
rounds=${2:-4}
exe="$BUILD/win64/tests/bench/zelvar/zelvar_polling_bench.exe"
[ -f "$exe" ] || { echo "build $exe first (cmake --build build/win64 --target zelvar_polling_bench)"; exit 1; }
# The work folder is the prefix's drive W: and the only place the benchmark destroys files in.
work="$BUILD/bench-polling"
mkdir -p "$work/install"
work=$(realpath "$work")
cp "$ROOT/dist/win64/zelvar.dll" "$work/install/"
trap 'rm -rf "$work"' EXIT
wine_use_work_folder "$work"
# A server of this prefix that runs already (a test run, scripts/run) is used as it is.
wine_start || log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"
status=0
"$WINE" "$exe" 'W:\install' 'W:\big.bin' "$mib" "$rounds" </dev/null || status=$?
[ $status -eq 0 ] || echo "zelvar_polling_bench failed with status $status" >&2
exit $status
