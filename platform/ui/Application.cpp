// The application object shared by both backends.
#include "platform/ui/Application.h"

#include "platform/text/Encoding.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {
Application* current = nullptr;
}

Application::Application(os::Os& os) : os_(os) {
    current = this;
    backend_ = CreateAppBackend();
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

void Application::Run() {
    if (!terminated_) {
        if (mainForm_ && showMainForm_) mainForm_->ShowForm();
        backend_->RunLoop(*this);
    }
    // A clip plays in a thread of its own. Ending the process ends that thread wherever it is, perhaps
    // halfway through drawing a frame with a lock of the window system held, and the process's own end
    // then waits for that lock for ever. The windows stay as they are: only the threads go.
    backend_->StopClips();
}

void Application::ProcessMessages() {
    backend_->ProcessMessages();
    ++processCalls_;
    auto [first, last] = scheduled_.equal_range(processCalls_);
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it) due.push_back(std::move(it->second));
    scheduled_.erase(first, last);
    for (auto& action : due) action();
}

void Application::Terminate() {
    terminated_ = true;
    backend_->Terminate();
}

void Application::SetTitle(const std::string& title) {
    title_ = title;
    backend_->TitleChanged(text::Windows1252ToUtf8(title));
}

int Application::TextWidth(const Font& font, const std::string& windows1252) {
    return backend_->TextWidth(font, text::Windows1252ToUtf8(windows1252));
}

std::optional<std::string> Application::OpenFileDialog(Form* owner, const std::string& title, const std::string& filter,
                                                       const std::string& initialDirUtf8,
                                                       const std::string& fileNameUtf8) {
    return backend_->OpenFileDialog(owner, text::Windows1252ToUtf8(title), text::Windows1252ToUtf8(filter),
                                    initialDirUtf8, fileNameUtf8);
}

void Application::ShowMessage(const std::string& text) { os_.MessageBox(Handle(), text, title_, os::kMbOk); }

void Application::AtProcessMessages(int callNumber, std::function<void()> action) {
    scheduled_.emplace(callNumber, std::move(action));
}

}  // namespace ui
