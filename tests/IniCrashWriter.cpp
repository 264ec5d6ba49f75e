// Writes the keys of IniCrashPlan into the INI file at argv[1] for run
// argv[2], round after round, until it is killed, and after every write
// that reported success sends one byte on standard output.
#include "IniCrashPlan.h"

#include "session/ConfigStore.h"

#include <unistd.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    ConfigStore& store = ConfigStore::Instance();
    store.SetPath(argv[1]);
    const int run = std::stoi(argv[2]);
    const auto& keys = IniCrashPlan::Keys();
    for (int round = 1;; ++round) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!store.SetString(keys[i].section, keys[i].name, IniCrashPlan::Value(run, round, i)))
                return 1;
            if (::write(STDOUT_FILENO, "+", 1) != 1)
                return 1;
        }
    }
}
