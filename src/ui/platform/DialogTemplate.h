#pragma once

#include <cstdint>
#include <span>

#include "ui/platform/LayoutRule.h"

// One control of a dialog template. Texts are UTF-8; the rectangle is in
// dialog units of the template's font. A window that lays itself out by
// rules (a page) places the control by its layout rule, in pixels of the
// template's reference size.
struct DialogControl {
    int id;                 // -1 for labels nobody addresses by id
    const char* className;  // "Static", "Edit", "Button", "ComboBox", "SysListView32"
    const char* text;
    std::uint32_t style;    // Ws::, Ss::, Es::, Bs::, Cbs::, Lvs:: bits
    int x, y, cx, cy;
    LayoutRule layout = {};
};

// A dialog template: the window's own style, size (dialog units), caption
// and font, then its controls in template (creation and tab) order, and
// the client size in pixels the controls' layout rules are written for.
struct DialogTemplate {
    int id;
    std::uint32_t style;
    int cx, cy;
    const char* caption;
    const char* fontFace;
    int pointSize;
    std::span<const DialogControl> controls;
    int layoutWidth = 0;
    int layoutHeight = 0;
};
