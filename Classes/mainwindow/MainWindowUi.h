#pragma once
// The main window's interface file (Ui::MainWindow), for the program shell
// that sets it up. It is generated once, with this library; a target above
// includes this header rather than "ui_MainWindow.h" itself, which would make
// its own uic step look for the .ui file in its own folder.
#include "ui_MainWindow.h"
