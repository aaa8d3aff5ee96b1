#pragma once

namespace ostrel {

// Creates the application object, opens the main window on the default model and runs the event loop.
int RunApplication(int argc, char** argv);

} // namespace ostrel
