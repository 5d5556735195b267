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
source "$(dirname "$0")/session.sh"
bench_session_start "$BUILD/bench-tinyjob"
status=0
"$WINE" "$bench" "${ZELVAR_EXE:-$ROOT/dist/win64/Zelvar.exe}" "$ROOT/dist/win64/zelvar.dll" "$reference" "$rounds" </dev/null || status=$?
[ $status -eq 0 ] || echo "zelvar_tinyjob_bench failed with status $status" >&2
exit $status
