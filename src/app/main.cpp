#include "app/VelApp.h"

#include <sys/resource.h>

int main(int argc, char** argv)
{
    // A core file would hold what this process holds: the typed password
    // until it is wiped, the session token, the account's books.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    CVelApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
