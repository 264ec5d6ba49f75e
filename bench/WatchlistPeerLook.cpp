/*
 * Gathers the terminal's grid fonts, line heights and colours into one value. It is a snapshot:
 * after a change of theme it has to be taken again.
 */
#include "WatchlistPeerLook.h"

#include "ui/kit/KsGridMetrics.h"
#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

WatchlistPeerLook WatchlistPeerLook::OfTerminal()
{
    const KsPalette& p = KsTheme::Palette();
    const QFont rowFont = KsTheme::MakeFont(13, false);
    const QFont headerFont = KsTheme::MakeFont(12, false);
    // The values are matched by position, so their order must follow the struct's members.
    return {rowFont,
            headerFont,
            KsGridMetrics::LineHeight(rowFont),
            KsGridMetrics::LineHeight(headerFont),
            KsGridMetrics::kCellPadding,
            p.EditBackground,
            p.GridHeaderBackground,
            p.GridHeaderText,
            p.GridRowBackground,
            p.GridAltRowBackground,
            KsRiseFall::CellText(KsRiseFall::Trend::Flat),
            KsRiseFall::CellText(KsRiseFall::Trend::Rising),
            KsRiseFall::CellText(KsRiseFall::Trend::Falling)};
}
