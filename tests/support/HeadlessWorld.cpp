#include "support/HeadlessWorld.h"

#include "app/ResourceFolders.h"
#include "engine/PreferenceStore.h"
#include "engine/ResetRegistry.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld() : folder_("merrylarks-world") {
    engine::ResetRegistry::ResetAll();
    UseAppResourceFolders();
    engine::PreferenceStore::Open(folder_.Path());
    backend_ = std::make_unique<headless::HeadlessBackend>();
}

HeadlessWorld::~HeadlessWorld() {
    backend_.reset();
    engine::ResetRegistry::ResetAll();
}

}  // namespace testing_support
