/*
 * Resets static state at both ends of a world's life, and builds the backend last and drops it
 * first, so it never outlives that state.
 */
#include "support/EngineWorld.h"

#include "engine/ResetRegistry.h"
#include "engine/store/PreferenceStore.h"

namespace testing_support {

EngineWorld::EngineWorld() : folder_("merrylarks-world") {
    engine::ResetRegistry::ResetAll();
    engine::PreferenceStore::Open(folder_.Path());
    backend_ = std::make_unique<headless::HeadlessBackend>();
}

EngineWorld::~EngineWorld() {
    backend_.reset();
    engine::ResetRegistry::ResetAll();
}

}  // namespace testing_support
