#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>

// Where the main window opens: the sizes it starts at and may shrink to,
// and the place it was left at, kept in WindowGeometry as
// "x,y,width,height,maximised" (the client area in device-independent
// pixels, maximised 0 or 1).
class VelWindowPlacement {
public:
    VelWindowPlacement() = delete;

    static constexpr QSize kStartClient{1240, 760};
    // Fits a 1366 x 768 screen with a task bar and a window frame, and
    // leaves the page area the 558 pixels of height the order book on 交易
    // reaches down to (its last line ends at 550).
    static constexpr QSize kMinimumClient{1024, 680};

    struct Saved {
        QRect client;
        bool maximised = false;
    };

    // The client rectangle to open at on a screen whose free area is
    // available, for a frame of the given margins: 1240 x 760 centred when
    // it fits with its frame, else the largest size of that aspect that
    // fits, never below the minimum.
    static QRect StartRect(const QRect& available, const QMargins& frame);

    // Whether the client rectangle, with its frame, lies wholly in one of
    // the available areas and is not below the minimum size.
    static bool Fits(const QRect& client, const QMargins& frame, const QList<QRect>& available);

    // The stored text of a placement, and back; nullopt for anything that is
    // not five integers with a positive size and a 0 or 1 last.
    static std::string Format(const Saved& saved);
    static std::optional<Saved> Parse(const std::string& text);
};
