// The application object: message loop, processing queued messages, ending, title, main form.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/Os.h"
#include "platform/ui/Control.h"

namespace ui {

class Form;
class Application;

// The backend's side of the application (Win32 message loop, or the headless stand-in). Every text it
// gets or gives is UTF-8.
class AppBackend {
public:
    virtual ~AppBackend() = default;
    virtual void RunLoop(Application& application) = 0;  // until Terminated()
    virtual void ProcessMessages() = 0;                  // all queued messages, then return
    virtual void RunModal(Form& form) = 0;               // until the form's modal result or the end
    virtual void Terminate() = 0;
    // Stops every animation clip of this thread's windows and waits until the threads that play them have ended.
    virtual void StopClips() = 0;
    virtual void TitleChanged(const std::string& utf8) = 0;
    virtual os::WindowId Handle() const = 0;
    virtual int TextWidth(const Font& font, const std::string& utf8) = 0;
    // Width and height that a form's frame and caption add to its client area.
    virtual os::Size FrameSize(const struct FormStyle& style) = 0;
    virtual std::optional<std::string> OpenFileDialog(Form* owner, const std::string& title, const std::string& filter,
                                                      const std::string& initialDir, const std::string& fileName) = 0;
};

std::unique_ptr<AppBackend> CreateAppBackend();
std::unique_ptr<Peer> CreatePeer(Control& control);

class Application {
public:
    explicit Application(os::Os& os);
    ~Application();

    os::Os& System() const { return os_; }

    // Shows the main form (when ShowMainForm is set and nothing asked to end) and runs the
    // message loop until Terminate. It returns with no clip playing: the process may end right after it.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }

    const std::string& Title() const { return title_; }  // Windows-1252, like every program text
    void SetTitle(const std::string& title);
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool show) { showMainForm_ = show; }
    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* form) { mainForm_ = form; }
    os::WindowId Handle() const { return backend_->Handle(); }

    // A plain message with an OK button, captioned with the title.
    void ShowMessage(const std::string& text);

    // The width of a text in pixels: of a program text, and of a name.
    int TextWidth(const Font& font, const std::string& windows1252);
    int TextWidthUtf8(const Font& font, const std::string& utf8) { return backend_->TextWidth(font, utf8); }
    // The system's file-open dialog: the title and filter are program texts (Windows-1252), the folder
    // to start in, the proposed name and the answer are paths (UTF-8).
    std::optional<std::string> OpenFileDialog(Form* owner, const std::string& title, const std::string& filter,
                                              const std::string& initialDirUtf8, const std::string& fileNameUtf8);
    AppBackend& Backend() const { return *backend_; }

    // Tests: run `action` during the n-th call of ProcessMessages (counting from 1).
    void AtProcessMessages(int callNumber, std::function<void()> action);
    int ProcessMessagesCalls() const { return processCalls_; }
    // Tests: what a modal form does while it is shown headless (the default closes it with Cancel).
    std::function<void(Form&)> onModal;
    // Tests: the answer of the headless file-open dialog (none: the user cancels).
    std::function<std::optional<std::string>()> onOpenFileDialog;

    // The application object of this process; set while one exists.
    static Application* Current();

private:
    os::Os& os_;
    std::unique_ptr<AppBackend> backend_;
    bool terminated_ = false;
    bool showMainForm_ = true;
    std::string title_ = "Zelvar";
    Form* mainForm_ = nullptr;
    int processCalls_ = 0;
    std::multimap<int, std::function<void()>> scheduled_;
};

}  // namespace ui
