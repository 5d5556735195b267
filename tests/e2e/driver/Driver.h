// Everything an end-to-end test needs to drive a Windows program under Wine, in one include.
#pragma once

#include "tests/e2e/driver/Clipboard.h"
#include "tests/e2e/driver/Controls.h"
#include "tests/e2e/driver/MessageBoxes.h"
#include "tests/e2e/driver/Process.h"
#include "tests/e2e/driver/Registry.h"
#include "tests/e2e/driver/Screenshot.h"
#include "tests/e2e/driver/TempInstall.h"
#include "tests/e2e/driver/Text.h"
#include "tests/e2e/driver/Wait.h"
#include "tests/e2e/driver/WideFiles.h"
#include "tests/e2e/driver/WindowLookup.h"
#include "tests/e2e/driver/WineHost.h"
