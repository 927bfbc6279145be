// WidgetSimpleOutline: marks the widgets that get a plain outline; it has no data or
// behaviour of its own, so code can find the marked objects by it.
#pragma once

#include "engine/core/Component.h"

class WidgetSimpleOutline : public engine::Component {};
