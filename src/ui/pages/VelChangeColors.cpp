#include "ui/pages/VelChangeColors.h"

#include "net/CNumber.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "ui/platform/VelConfigChanges.h"

#include <cmath>

namespace {

using Trend = KsRiseFall::Trend;

// The value as a cell prints it, read back: two values compare the way
// their texts do, a change that prints as "+0.00" or "-0.00" is no change,
// and a value exactly half-way between two digits is rounded as printf
// rounds it.
double Shown(double value, int decimals)
{
    return CNumber::Rounded(value, decimals);
}

// a against b; Flat when equal or when either is not a number.
Trend Compare(double a, double b)
{
    if (a > b)
        return Trend::Rising;
    if (a < b)
        return Trend::Falling;
    return Trend::Flat;
}

// a against b as their printed texts compare. Printing rounds to the
// nearest step of the last digit, so two values more than a step apart
// print in the order they stand, and only closer ones are printed to be
// compared: a refresh compares thousands of prices. Past 1e12 the printed
// texts read back may no longer tell two steps apart, so such values are
// always printed.
Trend CompareShown(double a, double b, int decimals)
{
    constexpr double kPlain = 1e12;
    if (std::fabs(a) < kPlain && std::fabs(b) < kPlain) {
        const double step = 1.01 * std::pow(10.0, -decimals);
        if (a - b > step)
            return Trend::Rising;
        if (b - a > step)
            return Trend::Falling;
    }
    return Compare(Shown(a, decimals), Shown(b, decimals));
}

} // namespace

KsRiseFall::Scheme VelChangeColors::FromIni(const std::string& text)
{
    if (text == IniKeys::kChangeColorsRedUp)
        return KsRiseFall::Scheme::RedRising;
    if (text == IniKeys::kChangeColorsGreenUp)
        return KsRiseFall::Scheme::GreenRising;
    return KsRiseFall::Scheme::Plain;
}

const char* VelChangeColors::IniText(KsRiseFall::Scheme scheme)
{
    switch (scheme) {
    case KsRiseFall::Scheme::RedRising:
        return IniKeys::kChangeColorsRedUp;
    case KsRiseFall::Scheme::GreenRising:
        return IniKeys::kChangeColorsGreenUp;
    case KsRiseFall::Scheme::Plain:
        break;
    }
    return IniKeys::kChangeColorsNone;
}

void VelChangeColors::FollowIni()
{
    KsRiseFall::SetScheme(FromIni(ConfigStore::Instance().GetString(IniKeys::kChangeColors)));
    // Grids and charts read the colours while painting, and none of them is
    // on screen beside the settings page: the next section shown paints in
    // the colours saved there.
    static bool following = false;
    if (following)
        return;
    following = true;
    VelConfigChanges& changes = VelConfigChanges::Instance();
    QObject::connect(&changes, &VelConfigChanges::Written, &changes,
                     [](const std::string& section, const std::string& key, const std::string& value) {
                         if (IniKeys::kChangeColors.Is(section, key))
                             KsRiseFall::SetScheme(FromIni(value));
                     });
}

Trend VelChangeColors::OfSign(double value, int decimals)
{
    return CompareShown(value, 0, decimals);
}

Trend VelChangeColors::Against(double price, double reference, int decimals)
{
    if (!(price > 0) || !(reference > 0))
        return Trend::Flat;
    return CompareShown(price, reference, decimals);
}
