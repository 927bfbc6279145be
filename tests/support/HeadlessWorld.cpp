#include "support/HeadlessWorld.h"

#include "app/ResourceFolders.h"
#include "localization/LocalizationsDownloader.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld() {
    UseAppResourceFolders();
    // Scenes with the localization component fetch tables; tests never reach the real
    // spreadsheet (nothing listens on the discard port). Tests that want a server set their own.
    LocalizationsDownloader::SetSheetHost("http://127.0.0.1:9");
}

}  // namespace testing_support
