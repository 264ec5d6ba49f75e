#pragma once

#include <QIcon>

// The program icon (resource 101) in all its sizes; a null icon when the
// resource is missing from the build.
QIcon VelProgramIcon();
