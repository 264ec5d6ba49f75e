// velmora-ini-set: sets keys of a VelmoraStockAgent.ini with the terminal's
// own INI writer, so `make run` can point an existing file at the simulator
// it started and keep every other line as the terminal would.
//   velmora-ini-set FILE SECTION KEY VALUE [KEY VALUE]...
#include "platform/IniFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 3) % 2 != 0) {
        std::fprintf(stderr, "usage: velmora-ini-set FILE SECTION KEY VALUE [KEY VALUE]...\n");
        return 2;
    }
    const char* path = argv[1];
    const char* section = argv[2];
    for (int i = 3; i < argc; i += 2) {
        if (!IniFile::Write(path, section, argv[i], argv[i + 1])) {
            std::fprintf(stderr, "velmora-ini-set: cannot write %s to %s\n", argv[i], path);
            return 1;
        }
    }
    return 0;
}
