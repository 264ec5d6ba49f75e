#pragma once

// The indices the status bar's strip shows, in its order, with the short
// name it shows and the full name: 上证指数, 深证成指 and 创业板指. F3 and F4
// chart the first two.
namespace VelIndexCodes {

struct Index {
    const char* code;
    const char* shortName;
    const char* name;
};

inline constexpr int kCount = 3;
inline constexpr Index kStrip[kCount] = {
    {"sh000001", "上证", "上证指数"},
    {"sz399001", "深证", "深证成指"},
    {"sz399006", "创业", "创业板指"},
};

} // namespace VelIndexCodes
