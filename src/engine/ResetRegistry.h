// ResetRegistry: process-wide state of the app is real static state; every holder of such
// state registers how to put it back to its first-use condition, so that each test (and a
// fresh headless world) starts clean.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ResetRegistry {
public:
    static void Add(std::string name, std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

// Registers a reset from a namespace-scope constant:
//   const engine::StaticReset kReset("FavManager", [] { favDict.clear(); });
struct StaticReset {
    StaticReset(std::string name, std::function<void()> reset) {
        ResetRegistry::Add(std::move(name), std::move(reset));
    }
};

}  // namespace engine
