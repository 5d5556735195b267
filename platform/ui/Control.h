// The base of every widget: plain state that a backend peer mirrors into a real control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/OsTypes.h"

namespace ui {

using Color = std::uint32_t;  // 0x00BBGGRR as on Windows
inline constexpr Color kColorDefault = 0xFF000000;
inline constexpr Color kColorWhite = 0x00FFFFFF;
inline constexpr Color kColorSilver = 0x00C0C0C0;
inline constexpr Color kColorBlack = 0x00000000;

struct Font {
    std::string name = "Tahoma";
    int pointSize = 8;    // used when pixelHeight is 0
    int pixelHeight = 0;  // character height in pixels, when the design gives pixels
    bool bold = false;
    bool underline = false;
    Color color = kColorDefault;
    bool operator==(const Font&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Kind {
    Form,
    Button,
    Label,
    Memo,
    Edit,
    CheckBox,
    RadioButton,
    ProgressBar,
    PageControl,
    TabSheet,
    ComboBox,
    ComboBoxEx,
    ListView,
    SpinEdit,
    Animate,
    Image,
    Panel
};

// What changed, so that a peer updates only that.
enum class Prop {
    Caption,
    Visible,
    Enabled,
    Bounds,
    Font,
    Color,
    Checked,
    Range,
    Position,
    Items,
    ItemIndex,
    PasswordChar,
    ReadOnly,
    ActivePage,
    Clip,
    Playing,
    Picture,
    Focus,
    Columns,
    Cursor,
    SystemMenu,
    Alignment,
    SelectAll
};

enum class Cursor { Default, Hand };
enum class Alignment { Left, Right, Center };

class Control;

// The backend's side of one control. The headless backend has none.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void Update(Prop prop) = 0;
    virtual os::WindowId Handle() const = 0;
};

class Control {
public:
    Control(Control* parent, std::string name, Kind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Kind GetKind() const { return kind_; }
    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }
    int Id() const { return id_; }

    // Caption of labels, buttons and forms; the text of edits, memos and combo boxes. The plain calls
    // speak Windows-1252 (the program's own texts); the Utf8 calls give and take the text as it is
    // (names, texts holding names, passwords). See "Texts" in Widgets.h.
    std::string Caption() const;
    void SetCaption(const std::string& windows1252);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& windows1252) { SetCaption(windows1252); }
    const std::string& CaptionUtf8() const { return caption_; }
    void SetCaptionUtf8(const std::string& utf8);
    const std::string& TextUtf8() const { return caption_; }
    void SetTextUtf8(const std::string& utf8) { SetCaptionUtf8(utf8); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to the form.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const Rect& Bounds() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);

    // Gives the keyboard focus to this control.
    void SetFocus();
    bool Focused() const;

    // A click as the user makes it: runs OnClick (and what the kind does on a click).
    virtual void Click();
    std::function<void()> OnClick;

    os::WindowId Handle() const { return peer_ ? peer_->Handle() : 0; }
    Peer* GetPeer() const { return peer_.get(); }
    class Form* OwningForm();

    // Called by a backend when the user changed the real control; updates the state without
    // pushing it back into the control.
    void SetCaptionFromUser(const std::string& utf8) { caption_ = utf8; }

protected:
    // Creates the backend peer; each concrete widget calls this at the end of its constructor.
    void Realize();
    void Changed(Prop prop);

private:
    Control* parent_;
    std::string name_;
    Kind kind_;
    int id_;
    std::vector<Control*> children_;
    std::string caption_;  // UTF-8
    bool visible_ = true;
    bool enabled_ = true;
    Rect bounds_;
    Font font_;
    Color color_ = kColorDefault;
    Cursor cursor_ = Cursor::Default;
    std::unique_ptr<Peer> peer_;
};

}  // namespace ui
