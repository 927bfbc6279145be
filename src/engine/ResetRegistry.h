// ResetRegistry: process-wide state of the app is real static state; every holder of such
// state registers how to put it back to its first-use condition, so that each test (and a
// fresh headless world) starts clean.
//
// Resets run by layer, the app's first and the engine's last, whatever order the statics
// happened to be initialised in: state above may hold handles into state below, never the
// other way round, so clearing from the top down never leaves a reset calling into cleared
// state.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class ResetLayer { Engine, Toolkit, Subsystem, App };

class ResetRegistry {
public:
    static void Add(ResetLayer layer, std::string name, std::function<void()> reset);
    // Runs every registered reset: the app's layer first, then down to the engine's; within a
    // layer, in registration order.
    static void ResetAll();
};

// Registers a reset from a namespace-scope constant:
//   const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "FavManager",
//                                    [] { favDict.clear(); });
struct StaticReset {
    StaticReset(ResetLayer layer, std::string name, std::function<void()> reset) {
        ResetRegistry::Add(layer, std::move(name), std::move(reset));
    }
};

}  // namespace engine
