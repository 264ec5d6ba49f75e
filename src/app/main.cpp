#include "app/StartupRules.h"
#include "app/VelApp.h"

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A core file would hold what this process holds: the typed password
    // until it is wiped, the session token, the account's books.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Answered before the application object exists, so --help and
    // --version work without a display and open no window.
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (StartupRules::PrintRequestOf(args)) {
    case StartupRules::PrintRequest::Usage:
        std::fputs(StartupRules::UsageText().c_str(), stdout);
        return 0;
    case StartupRules::PrintRequest::Version:
        std::fputs(StartupRules::VersionLine().c_str(), stdout);
        return 0;
    case StartupRules::PrintRequest::None:
        break;
    }
    CVelApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
