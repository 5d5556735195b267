// The headless backend: no windows; state only, so the forms' logic runs in native tests.
#include "platform/text/Encoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {

// Every character (not every byte of its UTF-8) is this wide, so tests can reason about shortened texts.
constexpr int kHeadlessCharWidth = 6;

class HeadlessBackend : public AppBackend {
public:
    void RunLoop(Application&) override {}
    void ProcessMessages() override {}
    void RunModal(Form& form) override {
        Application* app = Application::Current();
        if (app && app->onModal) app->onModal(form);
        if (form.ModalResult() == kModalNone) form.SetModalResult(kModalCancel);
    }
    void Terminate() override {}
    void StopClips() override {}
    void TitleChanged(const std::string&) override {}
    os::WindowId Handle() const override { return 1; }
    int TextWidth(const Font&, const std::string& utf8) override {
        return static_cast<int>(text::Utf8ToUtf32(utf8).size()) * kHeadlessCharWidth;
    }
    os::Size FrameSize(const FormStyle&) override { return {6, 25}; }
    std::optional<std::string> OpenFileDialog(Form*, const std::string&, const std::string&, const std::string&,
                                              const std::string&) override {
        Application* app = Application::Current();
        return app && app->onOpenFileDialog ? app->onOpenFileDialog() : std::nullopt;
    }
};

}  // namespace

std::unique_ptr<AppBackend> CreateAppBackend() { return std::make_unique<HeadlessBackend>(); }

std::unique_ptr<Peer> CreatePeer(Control&) { return nullptr; }

}  // namespace ui
