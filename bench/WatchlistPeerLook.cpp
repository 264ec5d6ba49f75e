#include "WatchlistPeerLook.h"

#include "ui/kit/KsRiseFall.h"
#include "ui/kit/KsTheme.h"

WatchlistPeerLook WatchlistPeerLook::OfTerminal()
{
    const KsPalette& p = KsTheme::Palette();
    return {KsTheme::MakeFont(13, false),
            KsTheme::MakeFont(12, false),
            p.EditBackground,
            p.GridHeaderBackground,
            p.GridHeaderText,
            p.GridRowBackground,
            p.GridAltRowBackground,
            KsRiseFall::CellText(KsRiseFall::Trend::Flat),
            KsRiseFall::CellText(KsRiseFall::Trend::Rising),
            KsRiseFall::CellText(KsRiseFall::Trend::Falling)};
}
