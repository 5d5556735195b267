// Window placement at the mouse pointer with its two corrections.
#include "zelvar/shell/Placement.h"

namespace zelvar {

os::Point PlaceAtPointer(os::Point pointer, os::Size window, os::Size screen) {
    os::Point topLeft = pointer;
    if (pointer.x + window.width > screen.width) topLeft.x = screen.width - window.width;
    // The bottom correction leaves room for the task bar.
    if (pointer.y + window.height > screen.height) topLeft.y = screen.height - window.height - 100;
    return topLeft;
}

}  // namespace zelvar
