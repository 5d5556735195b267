// The engine's names for the shared Win32 handle owner: each closes its handle once, none can be copied.
#pragma once

#include "platform/win32/UniqueHandle.h"

namespace wipe::win {

// The shared owner under the engine's lower-case accessors.
template <typename Traits>
class Owned : public handles::UniqueHandle<Traits> {
public:
    using handles::UniqueHandle<Traits>::UniqueHandle;

    [[nodiscard]] HANDLE get() const { return this->Get(); }
    [[nodiscard]] bool valid() const { return this->Valid(); }
};

using UniqueHandle = Owned<handles::FileTraits<&CloseHandle>>;
using FindHandle = Owned<handles::FileTraits<&FindClose>>;

}  // namespace wipe::win
