// EngineWorld: an engine world for a test, with nothing of the app in it: clean static state,
// the headless backend on a virtual clock, a preference store in a temporary folder, and the
// log captured. The engine's own tests use it; HeadlessWorld adds the app's parts.
//
//     EngineWorld world;
//     auto& root = world.GetScene().CreateRoot("Root");
//     world.Step(3);          // three frames of 1/60 s
//     world.Advance(2.5);     // frames until 2.5 s of virtual time have passed
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "backend/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "support/TempFolder.h"

namespace testing_support {

class EngineWorld {
public:
    EngineWorld();
    virtual ~EngineWorld();

    headless::HeadlessBackend& Backend() { return *backend_; }
    engine::Scene& GetScene() { return backend_->GetScene(); }
    engine::PlatformFacts& Facts() { return backend_->Facts(); }
    engine::LogCapture& Log() { return log_; }
    const std::filesystem::path& DataFolder() const { return folder_.Path(); }

    void Step(int frames = 1) { backend_->Step(frames); }
    void Advance(double seconds) { backend_->Advance(seconds); }
    engine::SceneObject* Find(std::string_view path) { return GetScene().Find(path); }

private:
    engine::LogCapture log_;
    TempFolder folder_;
    std::unique_ptr<headless::HeadlessBackend> backend_;
};

}  // namespace testing_support
