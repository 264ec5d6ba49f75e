#pragma once

#include <QApplication>

// The application object. InitInstance runs the whole life of the program,
// from the single-instance check to the end of the main window.
//
// Environment switch for start-up measurements: with
// VELMORA_QUIT_AFTER_FIRST_WINDOW=1 the program quits as soon as its first
// window has been painted, noting when in the file VELMORA_FIRST_FRAME_CLOCK
// names, if any (bench/StartupBench.cpp uses them).
class CVelApp : public QApplication {
public:
    CVelApp(int& argc, char** argv);

    // Always false: the process ends when it returns.
    bool InitInstance();
    // The exit status of the process: 0, or 1 when the start was refused.
    int ExitInstance();

private:
    int m_exitCode = 0;
};
