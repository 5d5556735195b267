// The page a job runs on: an animation, a status line, the item in work with its bar, and the bar of the whole job.
#pragma once

#include <memory>

#include "platform/ui/Widgets.h"

namespace zelvar {

// The design names of one progress page; the four pages differ only in these.
struct ProgressPageDesign {
    const char* page = nullptr;
    const char* animation = nullptr;
    const char* clip = nullptr;  // the animation's AVI resource; none: no clip
    const char* status = nullptr;
    const char* statusCaption = nullptr;
    const char* passLine = nullptr;  // beside the status line, right-aligned; none: no pass line
    const char* itemCaption = nullptr;
    const char* item = nullptr;
    const char* itemBarCaption = nullptr;
    const char* itemBar = nullptr;
    const char* overallCaption = nullptr;
    const char* overallBar = nullptr;
    const char* errorMark = nullptr;  // shown when a job ends with failures; none: no mark
};

inline constexpr ProgressPageDesign kShredProgressDesign{.page = "TabSheet2",
                                                         .animation = "Animate1",
                                                         .clip = "RES_DELETE",
                                                         .status = "Label4",
                                                         .statusCaption = "Durchgang",
                                                         .passLine = "Label5",
                                                         .itemCaption = "Label1",
                                                         .item = "Memo2",
                                                         .itemBarCaption = "Label3",
                                                         .itemBar = "ProgressBar1",
                                                         .overallCaption = "Label2",
                                                         .overallBar = "ProgressBar2",
                                                         .errorMark = "Image2"};
inline constexpr ProgressPageDesign kEncryptProgressDesign{.page = "TabSheet5",
                                                           .animation = "Animate2",
                                                           .clip = "RES_TRANSFORM",
                                                           .status = "Label6",
                                                           .statusCaption = "Verschlüssele Dateien. Bitte warten...",
                                                           .itemCaption = "Label7",
                                                           .item = "Memo4",
                                                           .itemBarCaption = "Label8",
                                                           .itemBar = "ProgressBar4",
                                                           .overallCaption = "Label9",
                                                           .overallBar = "ProgressBar3"};
inline constexpr ProgressPageDesign kDecryptProgressDesign{.page = "TabSheet7",
                                                           .animation = "Animate3",
                                                           .clip = "RES_TRANSFORM",
                                                           .status = "Label15",
                                                           .statusCaption = "Entschlüssele Dateien. Bitte warten...",
                                                           .itemCaption = "Label16",
                                                           .item = "Memo5",
                                                           .itemBarCaption = "Label17",
                                                           .itemBar = "ProgressBar6",
                                                           .overallCaption = "Label18",
                                                           .overallBar = "ProgressBar5"};
// The split page's status line is written when the page is entered; its design caption is never seen.
inline constexpr ProgressPageDesign kSplitProgressDesign{.page = "TabSheet11",
                                                         .animation = "Animate4",
                                                         .status = "Label23",
                                                         .statusCaption = "Label23",
                                                         .itemCaption = "Label24",
                                                         .item = "Memo6",
                                                         .itemBarCaption = "Label25",
                                                         .itemBar = "ProgressBar8",
                                                         .overallCaption = "Label26",
                                                         .overallBar = "ProgressBar7"};

// Parents before their children, so the children go first when the page is destroyed.
struct ProgressPage {
    std::unique_ptr<ui::TabSheet> page;
    std::unique_ptr<ui::Animate> animation;
    std::unique_ptr<ui::Label> status;
    std::unique_ptr<ui::Label> passLine;  // may be null
    std::unique_ptr<ui::Label> itemCaption;
    std::unique_ptr<ui::Memo> item;
    std::unique_ptr<ui::Label> itemBarCaption;
    std::unique_ptr<ui::ProgressBar> itemBar;
    std::unique_ptr<ui::Label> overallCaption;
    std::unique_ptr<ui::ProgressBar> overallBar;
    std::unique_ptr<ui::Image> errorMark;  // may be null
};

// Builds the page into `pages`; an animation with a clip starts at once and plays until the program ends.
std::unique_ptr<ProgressPage> BuildProgressPage(ui::PageControl& pages, const ProgressPageDesign& design);

}  // namespace zelvar
