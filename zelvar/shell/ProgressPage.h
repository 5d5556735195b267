// The page a job runs on: an animation, a status line, the item in work with its bar, and the bar of the whole job.
#pragma once

#include <memory>

#include "platform/ui/Widgets.h"

namespace zelvar {

// The design names of one progress page; the four pages differ only in these.
struct ProgressPageDesign {
    const char* page;
    const char* animation;
    const char* clip;  // the animation's AVI resource; nullptr: no clip
    const char* status;
    const char* statusCaption;
    const char* passLine;  // beside the status line, right-aligned; nullptr: none
    const char* itemCaption;
    const char* item;
    const char* itemBarCaption;
    const char* itemBar;
    const char* overallCaption;
    const char* overallBar;
    const char* errorMark;  // shown when a job ends with failures; nullptr: none
};

inline constexpr ProgressPageDesign kShredProgressDesign{
    "TabSheet2", "Animate1", "RES_DELETE", "Label4",       "Durchgang", "Label5",      "Label1",
    "Memo2",     "Label3",   "ProgressBar1", "Label2",     "ProgressBar2", "Image2"};
inline constexpr ProgressPageDesign kEncryptProgressDesign{
    "TabSheet5", "Animate2", "RES_TRANSFORM", "Label6", "Verschlüssele Dateien. Bitte warten...", nullptr, "Label7",
    "Memo4",     "Label8",   "ProgressBar4",  "Label9", "ProgressBar3",                           nullptr};
inline constexpr ProgressPageDesign kDecryptProgressDesign{
    "TabSheet7", "Animate3", "RES_TRANSFORM", "Label15", "Entschlüssele Dateien. Bitte warten...", nullptr, "Label16",
    "Memo5",     "Label17",  "ProgressBar6",  "Label18", "ProgressBar5",                            nullptr};
// The split page's status line is written when the page is entered; its design caption is never seen.
inline constexpr ProgressPageDesign kSplitProgressDesign{"TabSheet11", "Animate4",     nullptr,   "Label23", "Label23",
                                                         nullptr,      "Label24",      "Memo6",   "Label25", "ProgressBar8",
                                                         "Label26",    "ProgressBar7", nullptr};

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
