/*
 * Collects reset callbacks and runs them layer by layer.
 */
#include "engine/ResetRegistry.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    ResetLayer layer;
    std::string name;
    std::function<void()> reset;
};

// Built at first use, since StaticReset constants in other files may call Add before this file's
// own statics exist.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void ResetRegistry::Add(ResetLayer layer, std::string name, std::function<void()> reset) {
    Entries().push_back({layer, std::move(name), std::move(reset)});
}

void ResetRegistry::ResetAll() {
    // One pass per layer keeps registration order within it. A reset must not call Add: growing
    // the vector would invalidate the running loop.
    for (const ResetLayer layer :
         {ResetLayer::App, ResetLayer::Subsystem, ResetLayer::Toolkit, ResetLayer::Engine}) {
        for (const Entry& entry : Entries()) {
            if (entry.layer == layer) {
                entry.reset();
            }
        }
    }
}

}  // namespace engine
