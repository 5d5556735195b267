// A page-aligned byte buffer with one owner, for large aligned writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace wipe {

// Owns one allocation from aligned operator new and is move-only through its unique_ptr member; a
// default-constructed buffer has a null pointer and size 0.
class AlignedBuffer {
public:
    static constexpr size_t kAlignment = 4096;

    AlignedBuffer() = default;
    explicit AlignedBuffer(size_t size)
        : data_(static_cast<uint8_t*>(::operator new(size, std::align_val_t(kAlignment)))), size_(size) {}

    [[nodiscard]] uint8_t* data() const { return data_.get(); }
    [[nodiscard]] size_t size() const { return size_; }

private:
    struct Free {
        // Must pass the same alignment as the constructor's operator new, because aligned new and
        // aligned delete have to be paired.
        void operator()(uint8_t* p) const { ::operator delete(p, std::align_val_t(kAlignment)); }
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

}  // namespace wipe
