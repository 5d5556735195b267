// Throughput of AES-256-CBC on the job's 12000-byte pieces: each path, the several-buffer
// operation and the class on top of them. compare.sh sets these against OpenSSL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/CRijndael.h"

namespace {

using crypto::AesPath;
using crypto::AesSchedule;
using Bytes = std::vector<std::uint8_t>;

// The job's piece size; with AES's 16-byte block this is 750 blocks exactly, so no partial block
// is left at the end.
constexpr std::size_t kChunkBytes = 12000;
constexpr std::size_t kChunkBlocks = kChunkBytes / crypto::kAesBlockBytes;

// The generator is reseeded with 1 on every call, so the bytes are the same on every run, and two
// calls of equal size return identical data. The cast keeps the low 8 bits of each 32-bit draw.
Bytes RandomBytes(std::size_t size) {
    std::mt19937 random(1);
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Only the first character is checked: 't' selects the table path and any other name the AES-NI
// path. A null result is what every benchmark below treats as a processor without AES-NI.
const AesPath* PathNamed(const char* name) { return name[0] == 't' ? &crypto::TableAesPath() : crypto::AesNiAesPath(); }

// A 32-byte key gives the AES-256 schedule. Decryption needs the encryption schedule expanded
// first and then converted, so the two steps run in this order. A failed expansion aborts rather
// than timing a cipher with no valid schedule.
void Expand(AesSchedule& schedule, bool forDecryption) {
    const Bytes key = RandomBytes(32);
    if (!crypto::ExpandEncryptionKey(schedule, key.data(), key.size())) {
        std::abort();
    }
    if (forDecryption) {
        crypto::ConvertToDecryptionSchedule(schedule);
    }
}

void CbcEncrypt(benchmark::State& state, const char* pathName) {
    const AesPath* path = PathNamed(pathName);
    if (path == nullptr) {
        state.SkipWithError("no AES-NI");
        return;
    }
    AesSchedule schedule;
    Expand(schedule, false);
    const crypto::AesBlock iv{};
    const Bytes input = RandomBytes(kChunkBytes);
    Bytes output(kChunkBytes);
    // The same input is encrypted from the same zero vector each iteration. DoNotOptimize and
    // ClobberMemory make the output writes count as used, so the loop body cannot be dropped.
    for (auto _ : state) {
        path->encryptCbc(schedule, iv, input.data(), kChunkBlocks, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Each iteration counts as 12000 bytes, from which the library reports bytes_per_second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}

void CbcDecrypt(benchmark::State& state, const char* pathName) {
    const AesPath* path = PathNamed(pathName);
    if (path == nullptr) {
        state.SkipWithError("no AES-NI");
        return;
    }
    AesSchedule schedule;
    Expand(schedule, true);
    const crypto::AesBlock iv{};
    const Bytes input = RandomBytes(kChunkBytes);
    Bytes output(kChunkBytes);
    for (auto _ : state) {
        // The random input is decrypted as it stands. CBC decryption works on any whole blocks, so
        // it needs no earlier encryption pass.
        path->decryptCbc(schedule, iv, input.data(), kChunkBlocks, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}

// state.range(0) pieces of 12000 bytes, each its own chain from the zero vector.
void CbcEncryptBuffers(benchmark::State& state, const char* pathName) {
    const AesPath* path = PathNamed(pathName);
    if (path == nullptr) {
        state.SkipWithError("no AES-NI");
        return;
    }
    // The number of pieces comes from the registered arguments 2, 8 or 64; with 8 the input is
    // 96000 bytes.
    const auto pieces = static_cast<std::size_t>(state.range(0));
    AesSchedule schedule;
    Expand(schedule, false);
    const crypto::AesBlock iv{};
    const Bytes input = RandomBytes(pieces * kChunkBytes);
    Bytes output(input.size());
    std::vector<crypto::CbcBuffer> buffers;
    // Each CbcBuffer points into input and output at p * 12000, so piece 2 starts at byte 24000.
    // Neither vector is resized afterwards, so the pointers stay valid.
    for (std::size_t p = 0; p < pieces; ++p) {
        buffers.push_back({input.data() + p * kChunkBytes, output.data() + p * kChunkBytes});
    }
    for (auto _ : state) {
        path->encryptCbcBuffers(schedule, iv, buffers.data(), buffers.size(), kChunkBlocks);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Every piece is counted: with 64 pieces one iteration is 768000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The class as the job calls it: mode CBC, AES-256, no initial vector, one piece per call.
void CRijndaelBlocks(benchmark::State& state, bool decrypting) {
    const Bytes key = RandomBytes(32);
    crypto::CRijndael cipher;
    // The second argument selects the direction, and no initial vector is passed. Any nonzero
    // return from Setup aborts the run.
    if (cipher.Setup(crypto::CRijndael::kCbc, decrypting ? 1 : 0, key.data(), crypto::CRijndael::kKey256, nullptr) !=
        0) {
        std::abort();
    }
    const Bytes input = RandomBytes(kChunkBytes);
    Bytes output(kChunkBytes);
    for (auto _ : state) {
        // The length is given in bits: 8 * 12000 = 96000.
        const std::int32_t bits = 8 * static_cast<std::int32_t>(kChunkBytes);
        // The return value goes to DoNotOptimize, so the call stays in the loop even though its
        // result is otherwise unused.
        benchmark::DoNotOptimize(decrypting ? cipher.DecryptBlocks(input.data(), bits, output.data())
                                            : cipher.EncryptBlocks(input.data(), bits, output.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunkBytes));
}

// With --benchmark_repetitions, the "max" row holds each counter's best repetition; for
// bytes_per_second that is the run least disturbed by other work on the machine.
double Best(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// The lambda runs during static initialisation, so every benchmark is registered before the
// library lists or runs them; the flag only exists to trigger it.
const bool kRegistered = [] {
    benchmark::RegisterBenchmark("CbcEncrypt/table", CbcEncrypt, "table")->ComputeStatistics("max", Best);
    benchmark::RegisterBenchmark("CbcEncrypt/aesni", CbcEncrypt, "aesni")->ComputeStatistics("max", Best);
    benchmark::RegisterBenchmark("CbcDecrypt/table", CbcDecrypt, "table")->ComputeStatistics("max", Best);
    benchmark::RegisterBenchmark("CbcDecrypt/aesni", CbcDecrypt, "aesni")->ComputeStatistics("max", Best);
    // Each path gets the three piece counts, which makes six buffer benchmarks. The name is built
    // per path as a temporary string.
    for (const char* path : {"table", "aesni"}) {
        benchmark::RegisterBenchmark((std::string("CbcEncryptBuffers/") + path).c_str(), CbcEncryptBuffers, path)
            ->Arg(2)
            ->Arg(8)
            ->Arg(64)
            ->ComputeStatistics("max", Best);
    }
    benchmark::RegisterBenchmark("CRijndaelBlocks/encrypt", CRijndaelBlocks, false)->ComputeStatistics("max", Best);
    benchmark::RegisterBenchmark("CRijndaelBlocks/decrypt", CRijndaelBlocks, true)->ComputeStatistics("max", Best);
    return true;
}();

}  // namespace
