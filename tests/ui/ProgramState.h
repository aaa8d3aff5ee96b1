#pragma once
// The whole state of the running program put back to how start-up leaves it, for window tests. Every
// window test starts from it, so no test depends on the ones that ran before.

#include "Watchdog.h"
#include "ui/main/Window1.h"
#include "ui/shell/StartUpState.h"

#include <QTest>

namespace ostrel::testing {

// Closes a run that is going on, then puts everything back; the window exists afterwards. The
// animation frames of the tests before are all written and their places given back, so that no test
// finds places busy or made ready by another.
inline void ResetProgramState() {
    Window1& w = Window1::Instance();
    if (w.RunGoing()) {
        w.StopRun();
        QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), ostrel::testing::kHangMs);
    }
    (void)w.animationFrames.End(); // their folders are gone with the tests that made them
    ResetToStartUp();
}

} // namespace ostrel::testing
