#pragma once

#include <vector>

// Every key of the main window and of its search, as the key table
// (Shift+F1) and the README list them.
struct VelKeyText {
    const char* keys;
    const char* action;
};

const std::vector<VelKeyText>& VelKeyTable();
