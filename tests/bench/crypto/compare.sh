#!/usr/bin/env bash
# Sets our AES-256-CBC against OpenSSL on this machine in one run: first checks that our bytes are
# openssl enc's, then prints throughput ratios (ours / OpenSSL) for the job's 12000-byte pieces.
#
#   tests/bench/crypto/compare.sh [directory with crypto_bench and crypto_cbc_tool]
#
# Every figure is the best of RUNS measurements (default 5), on both sides: on a shared machine the
# best run is the one least disturbed by other work. SECONDS_EACH (default 1) is the length of one
# measurement, ours and openssl speed alike; FILE_MB (default 128) the size of the file for the
# openssl enc timing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
BIN=${1:-$ROOT/build/native/tests/bench/crypto}
RUNS=${RUNS:-5}
SECONDS_EACH=${SECONDS_EACH:-1}
FILE_MB=${FILE_MB:-128}
BENCH=$BIN/crypto_bench
TOOL=$BIN/crypto_cbc_tool
# OPENSSL_ia32cap masks: bit 57 is AES-NI; bit 41 is SSSE3, which OpenSSL's vector-permutation
# AES (its fallback without AES-NI) needs.
NO_AESNI='~0x200000000000000'
NO_AESNI_NO_SSSE3='~0x200020000000000'

for program in "$BENCH" "$TOOL"; do
  [ -x "$program" ] || { echo "missing $program: build the native preset first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

largest() { sort -g | tail -n 1; }
smallest() { sort -g | head -n 1; }

echo "== byte check against openssl enc"
key=$(openssl rand -hex 32)
zero_iv=00000000000000000000000000000000
head -c $((12000 * 9 + 4000)) /dev/urandom >"$work/plain"   # 9 whole pieces and a short one
split -b 12000 -d -a 3 "$work/plain" "$work/piece."
for piece in "$work"/piece.*; do
  openssl enc -aes-256-cbc -K "$key" -iv "$zero_iv" -nopad -in "$piece"
done >"$work/openssl.enc"
for way in table aesni buffers; do
  "$TOOL" encrypt "$way" "$key" <"$work/plain" >"$work/ours.enc"
  "$TOOL" decrypt "$way" "$key" <"$work/openssl.enc" >"$work/ours.dec"
  if cmp -s "$work/ours.enc" "$work/openssl.enc" && cmp -s "$work/ours.dec" "$work/plain"; then
    echo "   $way: encryption and decryption identical to openssl enc"
  else
    echo "   $way: DIFFERS from openssl enc" >&2
    exit 1
  fi
done

echo "== crypto_bench ($RUNS repetitions each)"
"$BENCH" --benchmark_repetitions="$RUNS" --benchmark_min_time="$SECONDS_EACH" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
# Best bytes per second of one benchmark (its "max" row).
ours() {
  awk -F, -v name="\"$1_max\"" '$1 == name {print $6}' "$work/bench.csv"
}

# Best bytes per second of openssl speed on 12000-byte buffers. An empty OPENSSL_ia32cap would
# switch off every processor feature, so without a mask the variable is removed instead.
openssl_speed() {
  local cap=$1 direction=$2
  for _ in $(seq "$RUNS"); do
    if [ -n "$cap" ]; then
      OPENSSL_ia32cap=$cap openssl speed -seconds "$SECONDS_EACH" -bytes 12000 $direction -evp aes-256-cbc 2>/dev/null
    else
      env -u OPENSSL_ia32cap openssl speed -seconds "$SECONDS_EACH" -bytes 12000 $direction -evp aes-256-cbc 2>/dev/null
    fi | awk '/^AES-256-CBC/ {v = $2; sub(/k$/, "", v); print v * 1000}'
  done | largest
}
echo "== openssl speed -evp aes-256-cbc -bytes 12000 ($RUNS runs each)"
ssl_enc=$(openssl_speed "" "")
ssl_dec=$(openssl_speed "" -decrypt)
ssl_enc_noaes=$(openssl_speed "$NO_AESNI" "")
ssl_dec_noaes=$(openssl_speed "$NO_AESNI" -decrypt)
ssl_enc_tables=$(openssl_speed "$NO_AESNI_NO_SSSE3" "")
ssl_dec_tables=$(openssl_speed "$NO_AESNI_NO_SSSE3" -decrypt)

# Wall time of a command in seconds, best of RUNS runs.
timed() {
  for _ in $(seq "$RUNS"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(( end - start ))e-9"
  done | awk '{printf "%.9f\n", $1 + 0}' | smallest
}
echo "== openssl enc and crypto_cbc_tool on the same ${FILE_MB} MiB file ($RUNS runs each)"
head -c $((FILE_MB * 1024 * 1024)) /dev/urandom >"$work/big"
t_ssl=$(timed openssl enc -aes-256-cbc -K "$key" -iv "$zero_iv" -nopad -in "$work/big" -out "$work/big.ssl")
t_chain=$(timed sh -c "\"$TOOL\" encrypt chain $key <\"$work/big\" >\"$work/big.ours\"")
t_pieces=$(timed sh -c "\"$TOOL\" encrypt buffers $key <\"$work/big\" >\"$work/big.ours\"")
cmp -s "$work/big.ssl" <("$TOOL" encrypt chain "$key" <"$work/big") ||
  { echo "one chain over the file DIFFERS from openssl enc" >&2; exit 1; }

row() {  # label ours reference goal ("-" for none)
  awk -v label="$1" -v ours="$2" -v ref="$3" -v goal="$4" 'BEGIN {
    ratio = ours / ref
    verdict = goal == "-" ? "" : sprintf(">= %s %s", goal, ratio >= goal ? "ok" : "BELOW")
    printf "%-60s %8.0f %8.0f %7.2f   %s\n", label, ours / 1e6, ref / 1e6, ratio, verdict
  }'
}
echo
printf "%-60s %8s %8s %7s   %s\n" "AES-256-CBC on 12000-byte pieces, MB/s" "ours" "openssl" "ratio" "goal"
row "encrypt one chain, AES-NI" "$(ours CbcEncrypt/aesni)" "$ssl_enc" 0.9
row "decrypt one chain, AES-NI" "$(ours CbcDecrypt/aesni)" "$ssl_dec" 0.8
row "encrypt 8 pieces side by side, AES-NI, vs openssl serial" "$(ours CbcEncryptBuffers/aesni/8)" "$ssl_enc" 3
row "encrypt 64 pieces side by side, AES-NI, vs openssl serial" "$(ours CbcEncryptBuffers/aesni/64)" "$ssl_enc" 3
row "CRijndael EncryptBlocks (class, active path)" "$(ours CRijndaelBlocks/encrypt)" "$ssl_enc" 0.9
row "CRijndael DecryptBlocks (class, active path)" "$(ours CRijndaelBlocks/decrypt)" "$ssl_dec" 0.8
row "table path: encrypt one chain vs openssl without AES-NI" "$(ours CbcEncrypt/table)" "$ssl_enc_noaes" 0.8
row "table path: decrypt one chain vs openssl without AES-NI" "$(ours CbcDecrypt/table)" "$ssl_dec_noaes" 0.8
row "table path: encrypt 8 pieces vs openssl without AES-NI" "$(ours CbcEncryptBuffers/table/8)" "$ssl_enc_noaes" -
row "table path: encrypt one chain vs openssl tables (no SSSE3)" "$(ours CbcEncrypt/table)" "$ssl_enc_tables" -
row "table path: decrypt one chain vs openssl tables (no SSSE3)" "$(ours CbcDecrypt/table)" "$ssl_dec_tables" -
echo
# File to file mostly measures openssl enc's own small read and write buffers, not AES: it is no
# figure of the cipher. Only the run whose output is the same bytes (one chain, checked above) is set
# against openssl; the pieces side by side are another ciphertext and are shown on their own.
printf "%-60s %8s %8s %7s\n" "${FILE_MB} MiB file to file, seconds (I/O bound on openssl's side)" "ours" "openssl" "ratio"
awk -v o="$t_chain" -v s="$t_ssl" 'BEGIN {printf "%-60s %8.3f %8.3f %7.2f\n", "one chain, same bytes: crypto_cbc_tool vs openssl enc", o, s, s / o}'
awk -v o="$t_pieces" 'BEGIN {printf "%-60s %8.3f %8s %7s\n", "pieces side by side (other bytes, no comparison)", o, "-", "-"}'
echo "(load average: $(cut -d' ' -f1-3 /proc/loadavg))"
