#include "ui/windows/VelWindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The start rectangle for the free areas of common screens, without a frame
// and with openbox's (4 pixels left, right and below, 23 above the client).
TEST(VelWindowPlacement, StartsAt1240x760CentredOrTheLargestOfThatAspectThatFits)
{
    const QMargins none;
    const QMargins openbox(4, 23, 4, 4);
    const struct {
        QRect available;
        QMargins frame;
        QRect client;
    } cases[] = {
        {{0, 0, 1920, 1080}, none, {340, 160, 1240, 760}},
        {{0, 0, 1920, 1050}, openbox, {340, 154, 1240, 760}},
        // 1366 x 768 with a 30-pixel panel: 738 - 27 high leaves 711.
        {{0, 30, 1366, 738}, openbox, {103, 53, 1160, 711}},
        {{0, 0, 1280, 800}, none, {20, 20, 1240, 760}},
        // Exactly the start size plus its frame still fits.
        {{100, 0, 1248, 787}, openbox, {104, 23, 1240, 760}},
        // Smaller than the minimum: the minimum, centred (sticking out).
        {{0, 0, 800, 600}, none, {-112, -40, 1024, 680}},
    };
    for (const auto& c : cases) {
        const QRect got = VelWindowPlacement::StartRect(c.available, c.frame);
        EXPECT_EQ(got, c.client) << c.available.width() << "x" << c.available.height();
        if (c.available.width() >= 1024 + 8) {
            EXPECT_TRUE(c.available.contains(got.marginsAdded(c.frame))) << c.available.width();
            // The start size's aspect, to the pixel.
            EXPECT_LE(std::abs(got.width() * 760 - got.height() * 1240), 1240) << c.available.width();
        }
    }
}

TEST(VelWindowPlacement, SavedPlacementFitsOnlyWhollyOnOneScreenAndAboveTheMinimum)
{
    const QList<QRect> screens{{0, 0, 1920, 1050}, {1920, 0, 1366, 768}};
    const QMargins frame(4, 23, 4, 4);
    const struct {
        QRect client;
        bool fits;
    } cases[] = {
        {{100, 100, 1240, 760}, true},
        {{1924, 23, 1358, 741}, true},
        {{1924, 23, 1359, 741}, false},  // its frame one pixel past the right edge
        {{1800, 100, 1240, 760}, false}, // across two screens
        {{3000, 100, 1240, 760}, false}, // on a screen that is gone
        {{0, 0, 1240, 760}, false},      // frame above the top
        {{100, 100, 1023, 700}, false},  // below the minimum
        {{100, 100, 1024, 679}, false},
        {{100, 100, 1024, 680}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelWindowPlacement::Fits(c.client, frame, screens), c.fits)
            << c.client.x() << "," << c.client.y() << " " << c.client.width() << "x" << c.client.height();
}

TEST(VelWindowPlacement, StoredTextRoundTripsAndOddTextIsRefused)
{
    const VelWindowPlacement::Saved saved{{-20, 35, 1600, 900}, true};
    EXPECT_EQ(VelWindowPlacement::Format(saved), "-20,35,1600,900,1");
    const auto back = VelWindowPlacement::Parse("-20,35,1600,900,1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->client, saved.client);
    EXPECT_TRUE(back->maximised);
    EXPECT_FALSE(VelWindowPlacement::Parse("10,20,1240,760,0")->maximised);
    for (const char* odd : {"", "10,20,1240,760", "10,20,1240,760,0,1", "10,20,0,760,0", "10,20,1240,-5,0",
                            "10,20,1240,760,2", "a,20,1240,760,0", "10,20,1240.5,760,0", "10;20;1240;760;0"})
        EXPECT_FALSE(VelWindowPlacement::Parse(odd)) << odd;
}

} // namespace
