#pragma once

// The six sections of the main window, in navigation order, with the fixed
// texts the window shows for each: the navigation name, the name used in the
// status bar and the contents of the two side cards.
struct VelSectionText {
    const char* navName;
    const char* statusName;
    const char* leftTitle;
    const char* leftText;
    const char* rightTitle1;
    const char* rightText1;
    const char* rightTitle2;
    const char* rightText2;
};

inline constexpr int kVelSectionCount = 6;

// The row of section index; an index outside 0..5 gives the first row.
const VelSectionText& VelSectionTextAt(int index);
