/*
 * Passes argc and argv to RunApplication and returns its exit status.
 */
#include "ui/shell/App.h"

int main(int argc, char** argv) { return ostrel::RunApplication(argc, argv); }
