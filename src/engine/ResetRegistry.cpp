#include "engine/ResetRegistry.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void ResetRegistry::Add(std::string name, std::function<void()> reset) {
    Entries().push_back({std::move(name), std::move(reset)});
}

void ResetRegistry::ResetAll() {
    for (const Entry& entry : Entries()) {
        entry.reset();
    }
}

}  // namespace engine
