#pragma once

#include "ui/platform/DialogTemplate.h"

// The program's dialog templates (ids in ResourceIds.h), or null for an
// unknown id.
const DialogTemplate* FindDialogTemplate(int id);
