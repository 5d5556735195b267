// PassBuffers and RandomPipe: two buffers handed back and forth between the writer and the generator.
#include "wipeengine/PassBuffers.h"

namespace wipe {

RandomPipe::RandomPipe(FastRandom rng, size_t bufferSize)
    : rng_(rng), buffers_{AlignedBuffer(bufferSize), AlignedBuffer(bufferSize)} {
  thread_ = std::thread([this] { Run(); });
}

RandomPipe::~RandomPipe() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RandomPipe::Run() {
  for (int i = 0;; i ^= 1) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return quit_ || states_[i] == State::Empty; });
      if (quit_) return;
    }
    rng_.Fill(buffers_[i].data(), buffers_[i].size());
    {
      std::lock_guard lock(mutex_);
      states_[i] = State::Full;
    }
    changed_.notify_all();
  }
}

const uint8_t* RandomPipe::Next() {
  std::unique_lock lock(mutex_);
  if (inUse_ >= 0) {
    states_[inUse_] = State::Empty;
    changed_.notify_all();
  }
  changed_.wait(lock, [&] { return states_[next_] == State::Full; });
  states_[next_] = State::InUse;
  inUse_ = next_;
  next_ ^= 1;
  return buffers_[inUse_].data();
}

PassBuffers::PassBuffers(FastRandom rng, size_t bufferSize)
    : rng_(rng), bufferSize_(bufferSize), fixed_(bufferSize) {}

void PassBuffers::BeginPass(const PassPattern& pattern, uint64_t length) {
  EndPass();
  random_ = pattern.random;
  if (random_) {
    // A pass that fits one buffer is generated in place; a thread would only cost time.
    if (length > bufferSize_) pipe_ = std::make_unique<RandomPipe>(rng_.Fork(), bufferSize_);
    return;
  }
  if (!fixedValid_ || !(fixedHolds_ == pattern)) {
    FillPattern(pattern, fixed_.data(), bufferSize_);
    fixedHolds_ = pattern;
    fixedValid_ = true;
  }
}

const uint8_t* PassBuffers::Next(size_t length) {
  if (!random_) return fixed_.data();
  if (pipe_) return pipe_->Next();
  fixedValid_ = false;
  rng_.Fill(fixed_.data(), length);
  return fixed_.data();
}

void PassBuffers::EndPass() { pipe_.reset(); }

}  // namespace wipe
