#!/usr/bin/env bash
# Times Zelvar's whole job over one tiny file, from process start to exit (the window awaited, "&Ja"
# pressed, the exit awaited), against a trivial window program started and ended the same way under the
# same Wine and Xvfb, in paired rounds whose order alternates (medians).
#   tests/bench/zelvar/compare-tinyjob.sh [ROUNDS]     (ZELVAR_EXE: another build of Zelvar.exe, inside build/win64)
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
rounds=${1:-7}
bench="$BUILD/win64/tests/bench/zelvar/zelvar_tinyjob_bench.exe"
reference="$BUILD/win64/tests/bench/zelvar/zelvar_tinyjob_reference.exe"
[ -f "$bench" ] || { echo "build $bench first (cmake --build build/win64 --target zelvar_tinyjob_bench)"; exit 1; }
# The work folder is the prefix's drive W: and the only place the benchmark destroys files in.
work="$BUILD/bench-tinyjob"
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
export ZELVAR_E2E_WORK="$work"
own_server=0
finish() {
  # Wine's desktop lives on this display: the server goes first when it is ours.
  [ $own_server -eq 1 ] && wine_stop
  xvfb_stop
  rm -rf "$work"
}
trap finish EXIT
wine_use_work_folder "$work"
xvfb_start
# A server of this prefix that runs already (a test run, scripts/run) is used as it is.
if wine_start; then own_server=1; else log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"; fi
status=0
"$WINE" "$bench" "${ZELVAR_EXE:-$ROOT/dist/win64/Zelvar.exe}" "$ROOT/dist/win64/zelvar.dll" "$reference" "$rounds" </dev/null || status=$?
[ $status -eq 0 ] || echo "zelvar_tinyjob_bench failed with status $status" >&2
exit $status
