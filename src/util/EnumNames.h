// The enumeration names moved to util/enums with the rest of the enumeration helpers; this
// header keeps the old include working.
#pragma once

#include "util/enums/EnumNames.h"
