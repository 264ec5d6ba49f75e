/*
 * Restores a grid's stored column layout first and only then listens for changes, so that
 * restoring is not written back by this connection; the grid is also the connection's context,
 * which ends the handler with it.
 */
#include "ui/pages/VelGridColumnsKept.h"

#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "ui/kit/KsGridCtrl.h"

namespace VelGridColumnsKept {

void Keep(KsGridCtrl& grid, const QString& name)
{
    const std::string key = IniKeys::kGridColumnsPrefix + name.toStdString();
    grid.ApplyColumnLayout(QString::fromStdString(ConfigStore::Instance().GetString(IniKeys::kAppSection, key, "")));
    QObject::connect(&grid, &KsGridCtrl::ColumnsChanged, &grid, [&grid, key] {
        ConfigStore::Instance().SetString(IniKeys::kAppSection, key, grid.ColumnLayout().toStdString());
    });
}

} // namespace VelGridColumnsKept
