#!/usr/bin/env bash
# Many small files, one pass, in one run: GNU shred (find -exec shred -n1 -u, then rm -r), the engine
# alone (tests/bench/smallfiles/SmallFilesBench.cpp: one job, then the folders) and the whole Zelvar
# job (Zelvar.exe under Wine, its clipboard and "&Ja", default options, one random pass). Each round
# builds a fresh tree for each of them, in an order rotated every round; the ratios are the median
# of the per-round ratios. Run by hand after building the win64 preset:
#   tests/bench/smallfiles/compare.sh            # 20,000 files of 4 KiB in 200 folders
#   FILES=2000 FOLDERS=20 ROUNDS=3 tests/bench/smallfiles/compare.sh   # a quick look
#   ONLY=zelvar FILES=2000 FOLDERS=20 tests/bench/smallfiles/compare.sh  # one contender's seconds, no ratios
set -euo pipefail
source "$(dirname "$0")/../../../scripts/common.sh"
source "$ROOT/tests/e2e/driver/run-e2e.sh"
FILES=${FILES:-20000}
FOLDERS=${FOLDERS:-200}
FILE_BYTES=${FILE_BYTES:-4096}
ROUNDS=${ROUNDS:-1}
BENCH="$BUILD/win64/tests/bench/smallfiles/smallfiles_bench.exe"
RUNTOOL="$BUILD/win64/tools/zelvar_run_tool.exe"
KEEPALIVE="$BUILD/win64/tests/e2e/driver/e2e_keepalive.exe"
for f in "$BENCH" "$RUNTOOL" "$KEEPALIVE" "$ROOT/dist/win64/Zelvar.exe" "$ROOT/dist/win64/zelvar.dll"; do
  [ -f "$f" ] || { echo "build $f first (cmake --build build/win64)"; exit 1; }
done
# The work folder is the prefix's drive W:, and nothing else the programs see can be destroyed.
WORK="$BUILD/bench-smallfiles"
rm -rf "$WORK"
mkdir -p "$WORK/install"
WORK=$(realpath "$WORK")
cp "$ROOT/dist/win64/zelvar.dll" "$WORK/install/"
cleanup() {
  e2e_keepalive_stop 2>/dev/null || true
  wine_stop
  xvfb_stop
  rm -rf "$WORK"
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
  "$WINE" "$RUNTOOL" --zelvar 'P:\Zelvar.exe' --switch /TweakShredder/ --yes "W:\\$(basename "$1")" \
    </dev/null >"$WORK/zelvar.out" 2>/dev/null || true
  e=$(now)
  check_gone "$1" Zelvar && calc "$e - $s"
}

if [ -n "${ONLY:-}" ]; then
  for ((round = 0; round < ROUNDS; round++)); do
    make_tree "$WORK/tree-$ONLY"
    echo "round $((round + 1)): $ONLY $("run_$ONLY" "$WORK/tree-$ONLY") s"
  done
  exit 0
fi

declare -a t_shred t_engine t_zelvar r_engine r_zelvar
contenders=(shred engine zelvar)
for ((round = 0; round < ROUNDS; round++)); do
  declare -A took=()
  for ((k = 0; k < 3; k++)); do
    who=${contenders[$(((round + k) % 3))]}
    tree="$WORK/tree-$who"
    make_tree "$tree"
    took[$who]=$("run_$who" "$tree")
  done
  t_shred+=("${took[shred]}") t_engine+=("${took[engine]}") t_zelvar+=("${took[zelvar]}")
  r_engine+=("$(calc "${took[shred]} / ${took[engine]}")")
  r_zelvar+=("$(calc "${took[shred]} / ${took[zelvar]}")")
  echo "round $((round + 1)): shred ${took[shred]} s, engine ${took[engine]} s, Zelvar ${took[zelvar]} s" >&2
done

echo "$FILES files of $FILE_BYTES bytes in $FOLDERS folders, one pass, $ROUNDS round(s), order rotated each round"
echo "file system: $(df -T "$WORK" | awk 'NR == 2 { print $1, $2 }')"
echo "seconds: shred ${t_shred[*]} | engine alone ${t_engine[*]} | Zelvar job ${t_zelvar[*]}"
echo "find -exec shred -n1 -u + rm -r / engine alone : $(median "${r_engine[@]}")  (goal >= 3.00)"
echo "find -exec shred -n1 -u + rm -r / Zelvar job   : $(median "${r_zelvar[@]}")  (goal >= 2.00)"
echo "engine: $(cat "$WORK/engine.out")"
