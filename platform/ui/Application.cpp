// The application object shared by both backends.
#include "platform/ui/Application.h"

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
    if (terminated_) return;
    if (mainForm_ && showMainForm_) mainForm_->ShowForm();
    backend_->RunLoop(*this);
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
    backend_->TitleChanged(title);
}

void Application::ShowMessage(const std::string& text) { os_.MessageBox(Handle(), text, title_, os::kMbOk); }

void Application::AtProcessMessages(int callNumber, std::function<void()> action) {
    scheduled_.emplace(callNumber, std::move(action));
}

}  // namespace ui
