#pragma once

#include <QString>

class KsGridCtrl;

// Keeps a grid's column widths and hidden columns in the INI file, under
// IniKeys::kGridColumnsPrefix + name ("GridColumns.quote" ...): the stored
// ones are put into effect now, once the grid's columns are in, and each
// later change is written.
namespace VelGridColumnsKept {

void Keep(KsGridCtrl& grid, const QString& name);

} // namespace VelGridColumnsKept
