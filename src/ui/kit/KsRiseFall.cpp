#include "ui/kit/KsRiseFall.h"

#include "ui/kit/KsTheme.h"

namespace {

bool g_greenRising = false;

}

QColor KsRiseFall::Rise()
{
    const KsPalette& p = KsTheme::Palette();
    return g_greenRising ? p.Fall : p.Rise;
}

QColor KsRiseFall::Fall()
{
    const KsPalette& p = KsTheme::Palette();
    return g_greenRising ? p.Rise : p.Fall;
}

QColor KsRiseFall::For(double now, double before)
{
    return now >= before ? Rise() : Fall();
}

bool KsRiseFall::GreenRising()
{
    return g_greenRising;
}

void KsRiseFall::SetGreenRising(bool greenRising)
{
    g_greenRising = greenRising;
}
