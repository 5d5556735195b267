// A top-level window: the wizard, the settings dialog and the free-space dialog are Forms.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Control.h"

namespace ui {

class Application;
class Button;

enum class BorderStyle { Dialog, Single };

inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

struct FormStyle {
    BorderStyle border = BorderStyle::Dialog;
    bool systemMenu = true;
    bool helpButton = false;
    bool minimizeButton = false;
};

class Form : public Control {
public:
    // `className` is the window class name of the real window (for example "TForm1").
    Form(Application& application, Form* owner, std::string name, std::string className, FormStyle style);
    ~Form() override;

    Application& App() const { return application_; }
    Form* Owner() const { return owner_; }
    const std::string& ClassName() const { return className_; }
    const FormStyle& Style() const { return style_; }

    // Client area and outer window size; the outer size follows from the border style.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int OuterWidth() const;
    int OuterHeight() const;
    void SetPosition(int left, int top);  // outer window position on the screen
    int Left() const { return Bounds().left; }
    int Top() const { return Bounds().top; }
    void CenterOnScreen();

    // Greys the Close entry of the system menu, which also disables the close box.
    void DisableCloseCommand();
    bool CloseCommandEnabled() const { return closeEnabled_; }

    Button* DefaultButton() const { return defaultButton_; }
    Button* CancelButton() const { return cancelButton_; }
    void SetDefaultButton(Button* button) { defaultButton_ = button; }
    void SetCancelButton(Button* button) { cancelButton_ = button; }

    // A key that no control takes itself (Tab, Enter, Escape). OnDialogKey runs first; unless it
    // returns true, Escape then clicks the cancel button and Enter the default button.
    void DialogKey(int key);
    std::function<bool(int key)> OnDialogKey;

    // The user or the program closes the window: OnClose runs, then the window hides; closing the
    // main form ends the application, closing a modal form ends its modal loop.
    void Close();
    std::function<void()> OnClose;
    std::function<void()> OnShow;

    // Shows the form and runs a nested message loop until ModalResult is set or the application
    // ends; returns the result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool IsModal() const { return modal_; }

    Control* ActiveControl() const { return activeControl_; }
    void SetActiveControl(Control* control) { activeControl_ = control; }

    void ShowForm();  // SetVisible(true) and OnShow

private:
    Application& application_;
    Form* owner_;
    std::string className_;
    FormStyle style_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool closeEnabled_ = true;
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    int modalResult_ = kModalNone;
    bool modal_ = false;
    Control* activeControl_ = nullptr;
};

}  // namespace ui
