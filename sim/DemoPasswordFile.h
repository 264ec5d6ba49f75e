#pragma once

#include <string>

// The demo account's password, kept in a file of its own (mode 0600) so
// that the user service and `make run` share one account without the
// password ever being on a command line.
class DemoPasswordFile {
public:
    // Reads the password from `path` (its first line). When there is no such
    // file, makes a random password and writes it there first, creating the
    // directory (0700) as needed; a file is never left half-written, and two
    // starts at once agree on one password. False with the reason in `error`
    // when the file cannot be read or made, or holds no password.
    static bool ReadOrCreate(const std::string& path, std::string& password, std::string& error);
};
