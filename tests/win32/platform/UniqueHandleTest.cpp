// The shared handle owner with real kernel handles: closed exactly once, never copied, moved whole.
#include "platform/win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

using handles::FileHandle;
using handles::KernelHandle;

// At compile time: an owner can't be copied, which would close one handle twice, and its moves
// can't throw.
static_assert(!std::is_copy_constructible_v<KernelHandle> && !std::is_copy_assignable_v<KernelHandle>);
static_assert(std::is_nothrow_move_constructible_v<KernelHandle> && std::is_nothrow_move_assignable_v<KernelHandle>);

// GetHandleInformation fails on a value that is no open handle in this process; the tests use this
// to see whether the owner closed it.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// An unnamed, manual-reset, non-signalled event serves as a cheap real kernel handle.
HANDLE NewEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

TEST(UniqueHandle, ClosesOnceWhenItGoes) {
    HANDLE raw = nullptr;
    {
        const KernelHandle owner(NewEvent());
        raw = owner.Get();
        ASSERT_TRUE(owner.Valid());
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));
}

TEST(UniqueHandle, MovingHandsOverAndLeavesTheSourceEmpty) {
    KernelHandle first(NewEvent());
    const HANDLE raw = first.Get();
    KernelHandle second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_EQ(second.Get(), raw);
    KernelHandle third(NewEvent());
    const HANDLE replaced = third.Get();
    // Move assignment must close the handle `third` held before it takes over `raw`.
    third = std::move(second);
    EXPECT_FALSE(IsOpen(replaced)) << "the handle that was overwritten must be closed";
    EXPECT_EQ(third.Get(), raw);
    EXPECT_TRUE(IsOpen(raw));
}

TEST(UniqueHandle, ReleaseGivesUpWithoutClosing) {
    KernelHandle owner(NewEvent());
    // Release empties the owner without closing, so the test closes `raw` itself below.
    const HANDLE raw = owner.Release();
    EXPECT_FALSE(owner.Valid());
    EXPECT_TRUE(IsOpen(raw));
    CloseHandle(raw);
}

TEST(UniqueHandle, ClosingKeepsTheLastError) {
    KernelHandle owner(NewEvent());
    // The error is set just before Reset; closing must leave it as it was, so a caller can still
    // read the error of a failed call after an owner cleaned up.
    SetLastError(ERROR_ACCESS_DENIED);
    owner.Reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Both failure values of the API are empty, whatever the owner starts from; neither gets closed.
TEST(UniqueHandle, NullAndInvalidHandleValueAreEmpty) {
    EXPECT_FALSE(KernelHandle(nullptr).Valid());
    EXPECT_FALSE(KernelHandle(INVALID_HANDLE_VALUE).Valid());
    EXPECT_FALSE(FileHandle().Valid());
    EXPECT_EQ(FileHandle().Get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(KernelHandle().Get(), nullptr);
    // The wildcard characters make the name invalid, so CreateFileA fails and returns
    // INVALID_HANDLE_VALUE, which FileHandle must treat as empty.
    const FileHandle missing(CreateFileA("no*such?name", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing.Valid());
}

}  // namespace
