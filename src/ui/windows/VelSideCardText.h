#pragma once

#include <QString>

// The text of a side card with the settings it names as they stand, so a
// card never speaks of port 9730 while 设置 holds another: "{engine}" is
// the quote engine's host and port, "{ini}" where the INI file in use is
// kept.
class VelSideCardText {
public:
    VelSideCardText() = delete;

    static QString Fill(const char* text);

    // Where iniPath lies: "程序同目录 <name>" when beside the program in
    // programDir, else its folder (home written "~") on a line of its own
    // above the name, since a card is too narrow for the whole path.
    static QString IniPlace(const QString& iniPath, const QString& programDir, const QString& home);
};
