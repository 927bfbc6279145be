// HeadlessWorld: a whole engine world for a test: clean static state, the headless backend on
// a virtual clock, the app's resource folders, a preference store in a temporary folder, and
// the log captured. Table downloads go to a closed port on 127.0.0.1 unless a test says otherwise.
//
//     HeadlessWorld world;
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

class HeadlessWorld {
public:
    HeadlessWorld();
    ~HeadlessWorld();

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
