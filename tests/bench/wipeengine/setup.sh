# Shared by the engine's benchmarks (sourced): the throughput program, the folder under test as the prefix's
# drive W: (the only place the engine writes to), a Wine server, and the helpers for timing and medians.
# Usage: source setup.sh <default folder name under build/> [folder given on the command line]
# THROUGHPUT_EXE: another build of the throughput program (a copy of main's, for figures before a change).
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/common.sh"
export LC_NUMERIC=C  # decimal points for awk and sort
EXE=${THROUGHPUT_EXE:-$BUILD/win64/tests/bench/wipeengine/wipeengine_throughput.exe}
DIR=$(realpath -m "${2:-$BUILD/$1}")
SIZE_MIB=${SIZE_MIB:-1024}
mkdir -p "$DIR"
trap 'rm -f "$DIR"/zv-bench-*' EXIT
[ -x "$EXE" ] || { echo "build $EXE first (cmake --build build/win64 --target wipeengine_throughput)"; exit 1; }
wine_use_work_folder "$DIR"
wine_start || log "a Wine server of $WINEPREFIX was running already; the benchmark shares it"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# The requests the prefix's Wine server reads (one read each) while "$@" runs; empty without strace.
server_requests() {
  command -v strace >/dev/null || return 0
  local pid server="" trace="$DIR/zv-bench-strace" tracer
  for pid in $(pgrep -u "$(id -u)" -x wineserver64; pgrep -u "$(id -u)" -x wineserver); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && server=$pid
  done
  [ -n "$server" ] || return 0
  strace -c -f -o "$trace" -p "$server" 2>/dev/null &
  tracer=$!
  sleep 0.5
  "$@" >/dev/null
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
  awk '$NF == "read" { n = ($4 ~ /^[0-9]+$/) ? $4 : $3 } END { print n + 0 }' "$trace"
}
