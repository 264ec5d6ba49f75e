/*
 * Runs the application object from its construction to its exit status.
 */
#include "app/VelApp.h"

int main(int argc, char** argv)
{
    CVelApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
