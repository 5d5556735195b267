// FastRandom: bulk output straight from the stream's generator, small requests from a spare group.
#include "wipeengine/FastRandom.h"

#include <algorithm>
#include <cstring>

#include "platform/crypto/SecureWipe.h"
#include "wipeengine/RandomSource.h"

namespace wipe {

FastRandom::Stream FastRandom::Fastest() {
    // Chosen once per process, in a function-local static, so every generator built with the
    // default stream agrees with every other.
    static const Stream fastest = aesctr::Available() ? Stream::AesCtr : Stream::ChaCha20;
    return fastest;
}

FastRandom::FastRandom(const Key& key, uint64_t nonce, Stream stream) : stream_(stream), roundKeys_{}, nonce_(nonce) {
    // A stream the processor cannot run is never asked for by the engine; a caller that does gets ChaCha20.
    if (stream_ == Stream::AesCtr && !aesctr::Available()) stream_ = Stream::ChaCha20;
    // With AES the ChaCha20 key words are unused and are zeroed. Otherwise the 32 key bytes fill
    // the eight 32-bit words of key_, and roundKeys_ stays zero.
    if (stream_ == Stream::AesCtr) {
        std::memset(key_, 0, sizeof key_);
        aesctr::ExpandKey(key.data(), roundKeys_);
    } else {
        std::memcpy(key_, key.data(), key.size());
    }
}

FastRandom::~FastRandom() {
    crypto::SecureWipe(key_, sizeof key_);
    crypto::SecureWipe(&roundKeys_, sizeof roundKeys_);
    crypto::SecureWipe(spare_, sizeof spare_);
}

std::optional<FastRandom> FastRandom::FromSystem() {
    Key key{};
    // The local key is wiped on the failure path as well as the success path, so no copy of it
    // outlives this call.
    if (!SystemRandomBytes(key.data(), key.size())) {
        crypto::SecureWipe(key.data(), key.size());
        return std::nullopt;
    }
    std::optional<FastRandom> rng(std::in_place, key);
    crypto::SecureWipe(key.data(), key.size());
    return rng;
}

FastRandom FastRandom::Fork() {
    Key key{};
    // Draws the child's key from this generator's output, which also advances this generator. The
    // child uses nonce 0 and the parent's stream, so its output never depends on which processor
    // feature detection it ran.
    Fill(key.data(), key.size());
    FastRandom forked(key, 0, stream_);
    crypto::SecureWipe(key.data(), key.size());
    return forked;
}

void FastRandom::Generate(uint8_t* out, size_t groups) {
    if (stream_ == Stream::AesCtr) {
        // The counter counts stream blocks. A group is kGroupBytes / kBlockBytes AES blocks, and
        // for ChaCha20 it is kLanes blocks.
        const size_t blocks = groups * (kGroupBytes / aesctr::kBlockBytes);
        aesctr::Generate(roundKeys_, nonce_, counter_, out, blocks);
        counter_ += blocks;
    } else {
        chacha::GenerateGroups(key_, counter_, nonce_, out, groups);
        counter_ += groups * chacha::kLanes;
    }
}

void FastRandom::Fill(uint8_t* out, size_t length) {
    // Leftover spare bytes are served first. Take groups of G bytes with the spare used up: a
    // request of 2G + 5 bytes writes two groups straight into `out`, then generates one group into
    // spare_, copies 5 bytes from it and leaves spareUsed_ at 5.
    const size_t fromSpare = std::min(length, sizeof spare_ - spareUsed_);
    std::memcpy(out, spare_ + spareUsed_, fromSpare);
    spareUsed_ += fromSpare;
    out += fromSpare;
    length -= fromSpare;
    const size_t groups = length / kGroupBytes;
    if (groups > 0) {
        Generate(out, groups);
        out += groups * kGroupBytes;
        length -= groups * kGroupBytes;
    }
    if (length > 0) {
        // Only a request smaller than one group refills the spare, so each spare byte is handed
        // out once at most.
        Generate(spare_, 1);
        std::memcpy(out, spare_, length);
        spareUsed_ = length;
    }
}

uint32_t FastRandom::NextU32() {
    uint32_t value = 0;
    Fill(reinterpret_cast<uint8_t*>(&value), sizeof value);
    return value;
}

}  // namespace wipe
