// Peers of the picture controls: the animation control playing AVI clips and the image from the program's resources.
#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// Plays an AVI clip from a resource module, centered in the control, with a transparent
// background.
class AnimatePeer : public WindowPeer {
public:
    explicit AnimatePeer(Animate& animate) : WindowPeer(animate), animate_(animate) {}

    void Create() override { Adopt(CreateChild(ANIMATE_CLASSW, ACS_TRANSPARENT | ACS_CENTER, 0)); }

protected:
    void ApplyCaption() override {}

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Clip) {
            OpenClip();
        } else if (prop == Prop::Playing) {
            Play();
        }
    }

private:
    void OpenClip() {
        // With neither a name nor an id the clip is closed, and the model is told no clip is open.
        if (animate_.ClipName().empty() && animate_.ClipId() == 0) {
            SendMessageW(window_, ACM_OPENW, 0, 0);  // closes the clip
            animate_.SetClipOpenFromBackend(false);
            return;
        }
        // The clip comes from the model's module when one is set, otherwise from the program's own
        // resources.
        HINSTANCE module = animate_.ClipModule() ? static_cast<HINSTANCE>(animate_.ClipModule()) : ProgramInstance();
        const std::wstring name = Wide(text::Windows1252ToUtf8(animate_.ClipName()));
        // A name wins over the numeric id. The name is read as Windows-1252 and converted to
        // UTF-16.
        LPCWSTR resource = animate_.ClipName().empty() ? MAKEINTRESOURCEW(animate_.ClipId()) : name.c_str();
        const bool open = SendMessageW(window_, ACM_OPENW, reinterpret_cast<WPARAM>(module),
                                       reinterpret_cast<LPARAM>(resource)) != FALSE;
        // The model learns whether the open succeeded, so a missing resource shows up there as a
        // closed clip.
        animate_.SetClipOpenFromBackend(open);
        // Opening a clip stops the old one; a control that was playing goes on with the new one.
        if (open && animate_.Active()) Play();
    }

    void Play() {
        if (animate_.Active()) {
            // A repeat count of -1 loops without end; frames 0 to 0xFFFF play from the first frame
            // to the last.
            SendMessageW(window_, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
        } else {
            SendMessageW(window_, ACM_STOP, 0, 0);
        }
    }

    Animate& animate_;
};

// A bitmap, else an icon, of that name in the program's resources; nothing when there is neither.
class ImagePeer : public WindowPeer {
public:
    // Sends STN_CLICKED through as a click, since SS_NOTIFY is set.
    explicit ImagePeer(Image& image) : WindowPeer(image), image_(image) {}

    void Create() override { Adopt(CreateChild(WC_STATICW, SS_BITMAP | SS_NOTIFY, 0)); }

    void OnCommand(int code) override {
        if (code == STN_CLICKED) control_.Click();
    }

protected:
    void ApplyCaption() override {}

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Picture) LoadPicture();
    }

private:
    void LoadPicture() {
        OwnedBitmap bitmap;
        OwnedIcon icon;
        if (!image_.Picture().empty()) {
            const std::wstring name = Wide(text::Windows1252ToUtf8(image_.Picture()));
            // A bitmap loads at its own size, with size 0, 0; an icon is only tried when that
            // fails, and loads at the control's width and height.
            bitmap.Reset(static_cast<HBITMAP>(LoadImageW(ProgramInstance(), name.c_str(), IMAGE_BITMAP, 0, 0, 0)));
            if (!bitmap) {
                icon.Reset(static_cast<HICON>(
                    LoadImageW(ProgramInstance(), name.c_str(), IMAGE_ICON, image_.Width(), image_.Height(), 0)));
            }
        }
        // The static's type bits are replaced so they match the kind of handle passed next. With
        // no picture, the control gets SS_BITMAP and a null bitmap, which leaves it empty.
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
        SetWindowLongPtrW(window_, GWL_STYLE, style | (icon ? SS_ICON : SS_BITMAP));
        if (icon) {
            SendMessageW(window_, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.Get()));
        } else {
            SendMessageW(window_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.Get()));
        }
        // The control draws the new picture before the old one is freed.
        bitmap_ = std::move(bitmap);
        icon_ = std::move(icon);
        // Erasing on repaint keeps no trace of a larger old picture behind a smaller or empty new
        // one.
        InvalidateRect(window_, nullptr, TRUE);
    }

    Image& image_;
    OwnedBitmap bitmap_;
    OwnedIcon icon_;
};

}  // namespace

std::unique_ptr<WindowPeer> MakeMediaPeer(Control& control) {
    switch (control.GetKind()) {
        case Kind::Animate: return std::make_unique<AnimatePeer>(static_cast<Animate&>(control));
        case Kind::Image: return std::make_unique<ImagePeer>(static_cast<Image&>(control));
        // Other kinds get no peer from here.
        default: return nullptr;
    }
}

}  // namespace ui::win32
