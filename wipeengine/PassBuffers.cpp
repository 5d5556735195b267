// PassBuffers and RandomPipe: two buffers handed back and forth between the writer and the generator.
#include "wipeengine/PassBuffers.h"

#include <algorithm>

namespace wipe {

void FillSeededBuffer(const FastRandom::Key& key, uint64_t sequence, uint8_t* out, size_t length,
                      FastRandom::Stream stream) {
    if (length == 0) return;
    FastRandom(key, sequence, stream).Fill(out, length);
}

RandomPipe::RandomPipe(const FastRandom::Key& key, size_t bufferSize, unsigned producers, FastRandom::Stream stream)
    : key_(key), stream_(stream) {
    producers = std::max(1u, producers);
    for (unsigned i = 0; i < producers + 2; ++i) buffers_.emplace_back(bufferSize);
    states_.assign(buffers_.size(), State::Empty);
    try {
        for (unsigned i = 0; i < producers; ++i) threads_.emplace_back([this] { Run(); });
    } catch (...) {
        // Fewer producers than asked is still a working pipe; none is not.
        if (threads_.empty()) throw;
    }
}

RandomPipe::~RandomPipe() {
    {
        const MonitorLock lock(monitor_);
        quit_ = true;
        monitor_.NotifyAll();
    }
    for (std::thread& thread : threads_) thread.join();
}

unsigned RandomPipe::DefaultProducers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 2 ? 1 : 2;
}

bool RandomPipe::Pays(FastRandom::Stream stream, uint64_t bytes, size_t bufferSize) {
    return bytes > bufferSize && stream != FastRandom::Stream::AesCtr;
}

void RandomPipe::Run() {
    for (;;) {
        size_t i = 0;
        uint64_t sequence = 0;
        {
            const MonitorLock lock(monitor_);
            monitor_.WaitUntil([&] { return quit_ || states_[nextFill_] == State::Empty; });
            if (quit_) return;
            i = nextFill_;
            states_[i] = State::Filling;
            // Slots are claimed and taken in the same round, so the n-th buffer taken is number n.
            sequence = nextSequence_++;
            nextFill_ = (nextFill_ + 1) % buffers_.size();
        }
        FillSeededBuffer(key_, sequence, buffers_[i].data(), buffers_[i].size(), stream_);
        {
            const MonitorLock lock(monitor_);
            states_[i] = State::Full;
            monitor_.NotifyAll();
        }
    }
}

const uint8_t* RandomPipe::Next() {
    size_t i = 0;
    uint64_t sequence = 0;
    {
        const MonitorLock lock(monitor_);
        if (inUse_ >= 0) {
            states_[static_cast<size_t>(inUse_)] = State::Empty;
            monitor_.NotifyAll();
        }
        i = nextTake_;
        nextTake_ = (nextTake_ + 1) % buffers_.size();
        inUse_ = static_cast<int>(i);
        if (states_[i] != State::Empty) {
            monitor_.WaitUntil([&] { return states_[i] == State::Full; });
            states_[i] = State::InUse;
            return buffers_[i].data();
        }
        // No producer has begun this buffer (none had a processor in time, as on a busy machine): the
        // caller makes it itself rather than wait for one. An empty slot to take is the next to fill,
        // since every slot from the next to take up to the next to fill has been claimed.
        states_[i] = State::InUse;
        sequence = nextSequence_++;
        nextFill_ = (nextFill_ + 1) % buffers_.size();
    }
    FillSeededBuffer(key_, sequence, buffers_[i].data(), buffers_[i].size(), stream_);
    return buffers_[i].data();
}

PassBuffers::PassBuffers(FastRandom rng, size_t bufferSize) : rng_(rng), bufferSize_(bufferSize), fixed_(bufferSize) {}

void PassBuffers::BeginPass(const PassPattern& pattern, uint64_t length) {
    EndPass();
    random_ = pattern.random;
    nextBuffer_ = 0;
    if (random_) {
        rng_.Fill(passKey_.data(), passKey_.size());
        if (RandomPipe::Pays(PassStream(), length, bufferSize_)) {
            pipe_ = std::make_unique<RandomPipe>(passKey_, bufferSize_, RandomPipe::DefaultProducers(), PassStream());
        }
        return;
    }
    if (!fixedValid_ || !(fixedHolds_ == pattern)) {
        // Filled as far as the chunks reach only: a small file's pass would otherwise pay for a whole
        // buffer of pattern, several times its own size.
        fixedHolds_ = pattern;
        fixedValid_ = true;
        fixedFilled_ = 0;
    }
}

const uint8_t* PassBuffers::Next(size_t length) {
    const uint64_t number = nextBuffer_++;
    if (!random_) {
        if (length > fixedFilled_) {
            // Every chunk starts at the pattern's start, so a longer fill keeps the bytes already there.
            FillPattern(fixedHolds_, fixed_.data(), length);
            fixedFilled_ = length;
        }
        return fixed_.data();
    }
    if (pipe_) return pipe_->Next();
    fixedValid_ = false;
    FillSeededBuffer(passKey_, number, fixed_.data(), length, PassStream());
    return fixed_.data();
}

void PassBuffers::EndPass() { pipe_.reset(); }

}  // namespace wipe
