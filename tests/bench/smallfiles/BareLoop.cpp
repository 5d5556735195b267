// The reference for many small files: a bare one-at-a-time Win32 loop over a folder tree (open, write
// random bytes over the file's length, flush, close, delete), then each folder removed deepest first;
// no checks, no name scrubbing, one file at a time. Driven by compare.sh.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct Tree {
    std::vector<std::pair<std::wstring, DWORD>> files;  // path and length (small files only)
    std::vector<std::wstring> folders;                  // parents first
};

bool Collect(const std::wstring& folder, Tree& tree) {
    tree.folders.push_back(folder);
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    std::vector<std::wstring> subfolders;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            subfolders.push_back(folder + L"\\" + name);
        } else {
            tree.files.emplace_back(folder + L"\\" + name, data.nFileSizeLow);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (const std::wstring& sub : subfolders) {
        if (!Collect(sub, tree)) return false;
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: smallfiles_bare FOLDER\n");
        return 2;
    }
    Tree tree;
    if (!Collect(argv[1], tree)) {
        std::fprintf(stderr, "cannot list the folder\n");
        return 1;
    }
    std::vector<unsigned char> random(1 << 20);
    std::mt19937_64 generator(std::random_device{}());
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(generator());
    size_t left = 0;
    for (const auto& [path, length] : tree.files) {
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ++left;
            continue;
        }
        DWORD written = 0;
        const DWORD chunk = length < random.size() ? length : static_cast<DWORD>(random.size());
        const bool ok = WriteFile(file, random.data(), chunk, &written, nullptr) && FlushFileBuffers(file);
        CloseHandle(file);
        if (!ok || !DeleteFileW(path.c_str())) ++left;
    }
    for (auto it = tree.folders.rbegin(); it != tree.folders.rend(); ++it) {
        if (!RemoveDirectoryW(it->c_str())) ++left;
    }
    std::printf("files=%zu left=%zu\n", tree.files.size(), left);
    return left == 0 ? 0 : 1;
}
