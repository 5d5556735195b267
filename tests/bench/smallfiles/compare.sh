#!/usr/bin/env bash
# Many small files, one pass, in one run: GNU shred (find -exec shred -n1 -u, then rm -r), a bare
# one-at-a-time Win32 loop under Wine (tests/bench/smallfiles/BareLoop.cpp: open, write, flush, close,
# delete, then the folders), the engine alone (SmallFilesBench.cpp: one job, then the folders) and
# the whole Zelvar job (Zelvar.exe under Wine started as the end-to-end tests start it, its clipboard
# and "&Ja", default options, one random pass). Each round builds a fresh tree for each of them, in
# an order rotated every round; the ratios are the median of the per-round ratios (reference time /
# contender time: above 1 the contender is faster). Then, unless TRACE=0, one more traced run of the
# bare loop and of the Zelvar job on TRACE_FILES files counts the system calls per file with
# strace -c -f, of the program and of the Wine server (each read of the server is one request).
# Run by hand after building the win64 preset:
#   tests/bench/smallfiles/compare.sh            # 20,000 files of 4 KiB in 200 folders
#   FILES=2000 FOLDERS=20 ROUNDS=3 tests/bench/smallfiles/compare.sh   # a quick look
#   ONLY=zelvar FILES=2000 FOLDERS=20 tests/bench/smallfiles/compare.sh  # one contender's seconds, no ratios
#   ONLY=trace TRACE_FILES=2000 tests/bench/smallfiles/compare.sh        # only the round trips per file
#   KEEP_WORK=1 ONLY=trace TRACE_FILES=20 TRACE_OPTS='-e trace=openat,newfstatat,uname' ...  # the calls themselves,
#     left in build/bench-smallfiles/{program,server}-{bare,zelvar}.txt
#   BEFORE=/path/to/an/earlier/dist/win64 tests/bench/smallfiles/compare.sh  # that build's Zelvar job as a fifth
#     contender in the same rotated rounds ("before" beside "after", measured under the same load)
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
source "$ROOT/tests/e2e/driver/run-e2e.sh"
FILES=${FILES:-20000}
FOLDERS=${FOLDERS:-200}
FILE_BYTES=${FILE_BYTES:-4096}
ROUNDS=${ROUNDS:-1}
TRACE=${TRACE:-1}
TRACE_FILES=${TRACE_FILES:-2000}
BENCH="$BUILD/win64/tests/bench/smallfiles/smallfiles_bench.exe"
BARE="$BUILD/win64/tests/bench/smallfiles/smallfiles_bare.exe"
RUNTOOL="$BUILD/win64/tools/zelvar_run_tool.exe"
KEEPALIVE="$BUILD/win64/tests/e2e/driver/e2e_keepalive.exe"
# The program and engine measured (PRODUCTS=folder to measure another build's, such as an earlier one).
PRODUCTS=${PRODUCTS:-$ROOT/dist/win64}
for f in "$BENCH" "$BARE" "$RUNTOOL" "$KEEPALIVE" "$PRODUCTS/Zelvar.exe" "$PRODUCTS/zelvar.dll"; do
  [ -f "$f" ] || { echo "build $f first (cmake --build build/win64)"; exit 1; }
done
# The work folder is the prefix's drive W:, and nothing else the programs see can be destroyed.
WORK="$BUILD/bench-smallfiles"
rm -rf "$WORK"
mkdir -p "$WORK/install"
WORK=$(realpath "$WORK")
cp "$PRODUCTS/Zelvar.exe" "$PRODUCTS/zelvar.dll" "$WORK/install/"
if [ -n "${BEFORE:-}" ]; then
  mkdir -p "$WORK/before"
  cp "$BEFORE/Zelvar.exe" "$BEFORE/zelvar.dll" "$WORK/before/"
fi
cleanup() {
  e2e_keepalive_stop 2>/dev/null || true
  wine_stop
  xvfb_stop
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
xvfb_start
wine_use_work_folder "$WORK"
wine_start
export ZELVAR_E2E_WORK="$WORK"
reg() { "$WINE" reg add "$@" /f </dev/null >/dev/null 2>&1; }
reg 'HKCU\Software\Orvanta\Options' /v InstallLocation /t REG_SZ /d 'W:\install'
# One random pass, like the others; every other setting as shipped.
reg 'HKCU\Software\Orvanta\Shredder\Options' /v FileShredMethod /t REG_SZ /d 0
e2e_keepalive_start "$KEEPALIVE"

TRACER=  # a command the Wine contenders run under (strace, in trace_run)
now() { date +%s.%N; }
calc() { LC_ALL=C awk "BEGIN { printf \"%.3f\", $* }"; }
median() { printf '%s\n' "$@" | LC_ALL=C sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

make_tree() {
  python3 - "$1" "$FILES" "$FOLDERS" "$FILE_BYTES" <<'PY'
import os, sys
root, files, folders, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
for f in range(folders):
    os.makedirs(os.path.join(root, "ordner%03d" % f), exist_ok=True)
for i in range(files):
    with open(os.path.join(root, "ordner%03d" % (i % folders), "datei%05d.txt" % i), "wb") as out:
        out.write(os.urandom(size))
PY
  sync
}

check_gone() {
  if [ -e "$1" ]; then
    echo "$2 left $(find "$1" -type f | wc -l) files behind: its figure does not count" >&2
    return 1
  fi
}

run_shred() {
  local s e
  s=$(now)
  find "$1" -type f -exec shred -n1 -u {} +
  rm -r "$1"
  e=$(now)
  calc "$e - $s"
}

run_bare() {
  local s e
  s=$(now)
  $TRACER "$WINE" "$BARE" "W:\\$(basename "$1")" </dev/null >"$WORK/bare.out" || true
  e=$(now)
  check_gone "$1" "bare loop" && calc "$e - $s"
}

run_engine() {
  local s e
  s=$(now)
  "$WINE" "$BENCH" "W:\\$(basename "$1")" 4 1 7 </dev/null >"$WORK/engine.out" || true
  e=$(now)
  check_gone "$1" engine && calc "$e - $s"
}

run_zelvar() {
  local s e
  s=$(now)
  # The run tool hands over only what lies in its work folder, here named by the drive letter.
  ZELVAR_E2E_WORK='W:\' $TRACER "$WINE" "$RUNTOOL" --zelvar "W:\\${INSTALLED:-install}\\Zelvar.exe" --switch /TweakShredder/ \
    --yes "W:\\$(basename "$1")" </dev/null >"$WORK/zelvar.out" 2>/dev/null || true
  e=$(now)
  check_gone "$1" Zelvar && calc "$e - $s"
}

# The same job with the build named by BEFORE.
run_before() { INSTALLED=before run_zelvar "$@"; }

# The Wine server of this prefix (started by wine_start above), to trace it beside the program.
server_pid() {
  local pid
  for pid in $(pgrep -u "$(id -u)" -x wineserver64; pgrep -u "$(id -u)" -x wineserver); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# Calls of one name in an strace -c summary (0 when absent).
calls() { awk -v name="$2" '$NF == name { n = ($4 ~ /^[0-9]+$/) ? $4 : $3 } END { print n + 0 }' "$1"; }
errors() { awk -v name="$2" '$NF == name && NF == 6 { n = $5 } END { print n + 0 }' "$1"; }
total() { awk '$NF == "total" { n = ($4 ~ /^[0-9]+$/) ? $4 : $3 } END { print n + 0 }' "$1"; }

# One traced run of `who` over TRACE_FILES files: per file, the program's calls (all, openat with its
# failures, newfstatat, uname) and the server's (all, and its reads: one per request).
trace_run() {
  local who=$1 tree="$WORK/trace-$1" server tracer
  FILES=$TRACE_FILES FOLDERS=$((TRACE_FILES / 100 > 0 ? TRACE_FILES / 100 : 1)) make_tree "$tree"
  server=$(server_pid) || { echo "no Wine server of $WINEPREFIX to trace" >&2; return 1; }
  strace ${TRACE_OPTS:--c} -f -o "$WORK/server-$who.txt" -p "$server" 2>/dev/null &
  tracer=$!
  sleep 1
  TRACER="strace ${TRACE_OPTS:--c} -f -o $WORK/program-$who.txt"
  local done=1
  "run_$who" "$tree" >/dev/null || done=0
  TRACER=
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
  if [ "$done" = 0 ]; then
    echo "$who: the traced run left files behind, no figures"
    return 0
  fi
  local p="$WORK/program-$who.txt" w="$WORK/server-$who.txt"
  LC_ALL=C awk -v n="$TRACE_FILES" -v who="$who" -v all="$(total "$p")" -v opens="$(calls "$p" openat)" \
    -v failed="$(errors "$p" openat)" -v stats="$(calls "$p" newfstatat)" -v unames="$(calls "$p" uname)" \
    -v reads="$(calls "$p" read)" -v sall="$(total "$w")" -v sreads="$(calls "$w" read)" 'BEGIN {
      printf "%-7s per file: program %.1f calls (%.1f server replies read, openat %.1f of them %.1f failing, newfstatat %.1f, uname %.1f); server %.1f calls, %.1f requests read\n",
        who, all / n, reads / n, opens / n, failed / n, stats / n, unames / n, sall / n, sreads / n }'
}

if [ "${ONLY:-}" = trace ]; then
  trace_run bare
  trace_run zelvar
  exit 0
fi

if [ -n "${ONLY:-}" ]; then
  for ((round = 0; round < ROUNDS; round++)); do
    make_tree "$WORK/tree-$ONLY"
    echo "round $((round + 1)): $ONLY $("run_$ONLY" "$WORK/tree-$ONLY") s"
  done
  exit 0
fi

declare -a t_shred t_bare t_engine t_zelvar t_before r_engine r_zelvar r_before b_engine b_zelvar b_before
contenders=(shred bare engine zelvar)
[ -n "${BEFORE:-}" ] && contenders+=(before)
for ((round = 0; round < ROUNDS; round++)); do
  declare -A took=()
  for ((k = 0; k < ${#contenders[@]}; k++)); do
    who=${contenders[$(((round + k) % ${#contenders[@]}))]}
    tree="$WORK/tree-$who"
    make_tree "$tree"
    took[$who]=$("run_$who" "$tree")
  done
  t_shred+=("${took[shred]}") t_bare+=("${took[bare]}") t_engine+=("${took[engine]}") t_zelvar+=("${took[zelvar]}")
  r_engine+=("$(calc "${took[shred]} / ${took[engine]}")")
  r_zelvar+=("$(calc "${took[shred]} / ${took[zelvar]}")")
  b_engine+=("$(calc "${took[bare]} / ${took[engine]}")")
  b_zelvar+=("$(calc "${took[bare]} / ${took[zelvar]}")")
  if [ -n "${BEFORE:-}" ]; then
    t_before+=("${took[before]}")
    r_before+=("$(calc "${took[shred]} / ${took[before]}")")
    b_before+=("$(calc "${took[bare]} / ${took[before]}")")
  fi
  echo "round $((round + 1)): shred ${took[shred]} s, bare loop ${took[bare]} s, engine ${took[engine]} s, Zelvar ${took[zelvar]} s${BEFORE:+, Zelvar before ${took[before]} s}; load $(uptime | sed 's/.*load average: //')" >&2
done

echo "$FILES files of $FILE_BYTES bytes in $FOLDERS folders, one pass, $ROUNDS round(s), order rotated each round"
echo "file system: $(df -T "$WORK" | awk 'NR == 2 { print $1, $2 }'); load: $(uptime | sed 's/.*load average: //')"
echo "seconds: shred ${t_shred[*]} | bare loop ${t_bare[*]} | engine alone ${t_engine[*]} | Zelvar job ${t_zelvar[*]}"
echo "bare Win32 loop / engine alone                 : $(median "${b_engine[@]}")"
echo "bare Win32 loop / Zelvar job                   : $(median "${b_zelvar[@]}")  (goal >= 1.00)"
echo "find -exec shred -n1 -u + rm -r / engine alone : $(median "${r_engine[@]}")  (goal >= 3.00)"
echo "find -exec shred -n1 -u + rm -r / Zelvar job   : $(median "${r_zelvar[@]}")  (goal >= 4.00)"
if [ -n "${BEFORE:-}" ]; then
  echo "Zelvar job before (BEFORE=$BEFORE): seconds ${t_before[*]}"
  echo "bare Win32 loop / Zelvar job before            : $(median "${b_before[@]}")"
  echo "find -exec shred -n1 -u + rm -r / Zelvar before: $(median "${r_before[@]}")"
fi
echo "engine: $(cat "$WORK/engine.out")"
if [ "$TRACE" != 0 ]; then
  trace_run bare
  trace_run zelvar
  if [ -n "${BEFORE:-}" ]; then trace_run before; fi
fi
