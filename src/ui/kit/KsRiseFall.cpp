/*
 * Maps price movements to palette colours under one process-wide scheme. The colour functions look
 * up the scheme and the palette on each call, so a change shows at the next paint.
 */
#include "ui/kit/KsRiseFall.h"

#include "ui/kit/KsTheme.h"

namespace {

KsRiseFall::Scheme g_scheme = KsRiseFall::Scheme::Plain;

}

KsRiseFall::Scheme KsRiseFall::CurrentScheme()
{
    return g_scheme;
}

void KsRiseFall::SetScheme(Scheme scheme)
{
    g_scheme = scheme;
}

bool KsRiseFall::GreenRising()
{
    return g_scheme == Scheme::GreenRising;
}

QColor KsRiseFall::Rise()
{
    const KsPalette& p = KsTheme::Palette();
    return GreenRising() ? p.Fall : p.Rise;
}

QColor KsRiseFall::Fall()
{
    const KsPalette& p = KsTheme::Palette();
    return GreenRising() ? p.Rise : p.Fall;
}

QColor KsRiseFall::For(double now, double before)
{
    return now >= before ? Rise() : Fall();
}

QColor KsRiseFall::CellText(Trend trend)
{
    const KsPalette& p = KsTheme::Palette();
    if (g_scheme == Scheme::Plain || trend == Trend::Flat)
        return p.GridText;
    const bool up = trend == Trend::Rising;
    // The inequality swaps the pair for GreenRising: rising gives true != true, hence GridFall,
    // and falling gives false != true, hence GridRise.
    return up != GreenRising() ? p.GridRise : p.GridFall;
}

QColor KsRiseFall::TextOn(Trend trend, const QColor& plain)
{
    if (g_scheme == Scheme::Plain || trend == Trend::Flat)
        return plain;
    return CellText(trend);
}
