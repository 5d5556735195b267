// The building blocks of the wizard's pages: controls placed by their design values, headings, text boxes, rows.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Widgets.h"

namespace zelvar {

inline constexpr int kPageWidth = 449;
inline constexpr int kPageHeight = 209;

// A control named as the design names it, at its design place, with its caption when one is given.
template <typename T, typename... Extra>
std::unique_ptr<T> Make(ui::Control* parent, const char* name, ui::Rect bounds, const std::string& caption = {},
                        Extra&&... extra) {
    auto control = std::make_unique<T>(parent, name, std::forward<Extra>(extra)...);
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

// A page of the wizard's page control, on white.
std::unique_ptr<ui::TabSheet> NewPage(ui::PageControl& pages, const char* name);

// A page heading: bold, silver, 13 pixels, on the page's white.
std::unique_ptr<ui::Label> Heading(ui::Control* parent, const char* name, const std::string& caption, int left = 8,
                                   int top = 8);

// A read-only text on white that a page fills with its question.
std::unique_ptr<ui::Memo> TextBox(ui::Control* parent, const char* name, ui::Rect bounds);

// One row of a progress page: a caption on the left, the control beside it.
ui::Rect FieldRow(int top, int height = 17);
ui::Rect CaptionRow(int top);

}  // namespace zelvar
