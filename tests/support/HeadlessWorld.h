// HeadlessWorld: an engine world with the app's parts set up as the app sets them: its
// resource folders, and table downloads pointed at a closed port on 127.0.0.1 unless a test
// says otherwise.
#pragma once

#include "support/EngineWorld.h"

namespace testing_support {

class HeadlessWorld : public EngineWorld {
public:
    HeadlessWorld();
};

}  // namespace testing_support
