#pragma once

#include <Qt>

#include <span>

class KsGridCtrl;

// One column of a page's grid as the page's table gives it.
struct VelGridColumn {
    const char* title; // UTF-8
    Qt::Alignment alignment;
    int width;

    // Inserts the columns in table order, from index 0.
    static void InsertAll(KsGridCtrl& grid, std::span<const VelGridColumn> columns);
};
