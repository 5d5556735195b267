// The run's shared state: the clipboard's objects and the method of the run.
#include "zelvar/shell/RunState.h"

#include "zelvar/shell/CommandLine.h"

namespace zelvar {

void TakeObjectsFromClipboard(RunState& state) {
    const std::optional<std::string> text = state.System.ClipboardText();
    // Without clipboard text the list is emptied rather than left as it was, and the clipboard is
    // cleared in both cases.
    state.ObjectList = text ? SplitLines(*text) : StringList{};
    state.System.ClipboardEmpty();
}

void ResolveRunMethod(RunState& state) {
    ShredderOptions& options = state.Options;
    options.FileOptionFlags = DecodeFileMask(ReadOption(state.System, "maskfile"));
    options.WipeOptionFlags = DecodeWipeMask(ReadOption(state.System, "maskwipe"));
    options.VerifyLastPass = ReadVerifyLastPass(state.System);
    // With last-pass verification on, both masks carry the verify flag, so the file and the
    // free-space methods both report it.
    if (options.VerifyLastPass) {
        options.FileOptionFlags |= kVerifyOptionFlag;
        options.WipeOptionFlags |= kVerifyOptionFlag;
    }
    // The free-space task reads WipeShredMethod and PassesPseudoWipe; every other task reads the
    // file settings.
    const int index = state.FreeSpaceMethod ? options.WipeShredMethod : options.FileShredMethod;
    const int passes = state.FreeSpaceMethod ? options.PassesPseudoWipe : options.PassesPseudoFiles;
    (void)ResolveMethod(index, passes, state.Method);
}

}  // namespace zelvar
