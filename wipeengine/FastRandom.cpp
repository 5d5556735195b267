// FastRandom: bulk output straight from the block function, small requests from a spare group.
#include "wipeengine/FastRandom.h"

#include <algorithm>
#include <cstring>

#include "wipeengine/RandomSource.h"
#include "platform/crypto/SecureWipe.h"

namespace wipe {

FastRandom::FastRandom(const Key& key, uint64_t nonce) : nonce_(nonce) { std::memcpy(key_, key.data(), key.size()); }

FastRandom::~FastRandom() {
    crypto::SecureWipe(key_, sizeof key_);
    crypto::SecureWipe(spare_, sizeof spare_);
}

std::optional<FastRandom> FastRandom::FromSystem() {
    Key key{};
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
    Fill(key.data(), key.size());
    FastRandom forked(key);
    crypto::SecureWipe(key.data(), key.size());
    return forked;
}

void FastRandom::Refill() {
    chacha::GenerateGroups(key_, counter_, nonce_, spare_, 1);
    counter_ += chacha::kLanes;
    spareUsed_ = 0;
}

void FastRandom::Fill(uint8_t* out, size_t length) {
    const size_t fromSpare = std::min(length, sizeof spare_ - spareUsed_);
    std::memcpy(out, spare_ + spareUsed_, fromSpare);
    spareUsed_ += fromSpare;
    out += fromSpare;
    length -= fromSpare;
    const size_t groups = length / chacha::kGroupBytes;
    if (groups > 0) {
        chacha::GenerateGroups(key_, counter_, nonce_, out, groups);
        counter_ += groups * chacha::kLanes;
        out += groups * chacha::kGroupBytes;
        length -= groups * chacha::kGroupBytes;
    }
    if (length > 0) {
        Refill();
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
