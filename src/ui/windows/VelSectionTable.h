#pragma once

// The six sections of the main window, in navigation order, with the fixed
// texts the window shows for each: the navigation name, the name used in the
// status bar and the contents of the two side cards. A card names settings
// as they stand: "{engine}" stands for the quote engine's host and port,
// "{ini}" for where the INI file is kept (VelSideCardText fills them in).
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

// Each section's index, in navigation order.
namespace VelSection {
inline constexpr int Quote = 0;     // 行情
inline constexpr int Trade = 1;     // 交易
inline constexpr int Position = 2;  // 持仓
inline constexpr int Contract = 3;  // 合约
inline constexpr int Review = 4;    // 复盘
inline constexpr int Settings = 5;  // 设置
} // namespace VelSection

inline constexpr int kVelSectionCount = 6;

// The row of section index; an index outside 0..5 gives the first row.
const VelSectionText& VelSectionTextAt(int index);
