/*
 * Owns the one language setup; a reset destroys it, ending references handed out earlier, and the
 * next call builds another.
 */
#include "localization/The.h"

#include <memory>

#include "engine/ResetRegistry.h"

namespace {

std::unique_ptr<LanguageSetup> theSetup;

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "The", [] { theSetup.reset(); });

}  // namespace

LanguageSetup& The::languageSetup() {
    if (!theSetup) {
        theSetup = std::make_unique<LanguageSetup>();
    }
    return *theSetup;
}
