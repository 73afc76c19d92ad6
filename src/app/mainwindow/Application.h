#pragma once

class QApplication;

namespace kalvora::app {

// Sets up the application object (name, organisation, font) the same way for the program and the
// app tests.
void ConfigureApplication(QApplication& app);

// The program: configure, show the main window, run the event loop.
int RunApplication(int argc, char** argv);

} // namespace kalvora::app
