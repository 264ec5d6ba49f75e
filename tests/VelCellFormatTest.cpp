#include "api/PeerNumber.h"
#include "ui/pages/VelCellFormat.h"

#include <gtest/gtest.h>

namespace {

// Groups of three digits in the whole yuan only, the sign kept in front,
// the cents rounded as "%.2f" rounds them; an absent number stays "--".
TEST(VelCellFormat, GroupedPutsCommasBetweenThousands)
{
    const struct {
        double yuan;
        const char* shown;
    } cases[] = {
        {0, "0.00"},           {999.994, "999.99"},          {1000, "1,000.00"},
        {100000, "100,000.00"}, {1234567.891, "1,234,567.89"}, {-999, "-999.00"},      {-1234.5, "-1,234.50"},
        {-100000, "-100,000.00"}, {1e12, "1,000,000,000,000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelCellFormat::Grouped(c.yuan).toStdString(), c.shown) << c.yuan;
    EXPECT_EQ(VelCellFormat::Grouped(PeerNumber::kAbsent), QStringLiteral("--"));
}

} // namespace
