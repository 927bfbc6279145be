#include "support/HeadlessWorld.h"

#include "app/ResourceFolders.h"
#include "engine/PreferenceStore.h"
#include "engine/ResetRegistry.h"
#include "localization/LocalizationsDownloader.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld() : folder_("merrylarks-world") {
    engine::ResetRegistry::ResetAll();
    UseAppResourceFolders();
    engine::PreferenceStore::Open(folder_.Path());
    // Scenes with the localization component fetch tables; tests never reach the real
    // spreadsheet (nothing listens on the discard port). Tests that want a server set their own.
    LocalizationsDownloader::SetSheetHost("http://127.0.0.1:9");
    backend_ = std::make_unique<headless::HeadlessBackend>();
}

HeadlessWorld::~HeadlessWorld() {
    backend_.reset();
    engine::ResetRegistry::ResetAll();
}

}  // namespace testing_support
