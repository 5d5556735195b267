// The reference of the tiny-job benchmark: the least a Win32 program with a window can do. It shows a
// window with one button, and ends when the button is pressed, as a program with nothing left to show does.
#include <windows.h>

namespace {

constexpr int kButtonId = 1001;
constexpr char kClass[] = "ZelvarBenchTrivial";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kButtonId) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, kClass, "Referenz", WS_OVERLAPPEDWINDOW, 100, 100, 478, 300, nullptr, nullptr,
                                  instance, nullptr);
    CreateWindowExA(0, "BUTTON", "&Ja", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 220, 75, 25, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
