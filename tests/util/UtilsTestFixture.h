// The fixture of the Utils domains' tests: every test starts from clean statics, a seeded
// random engine and the quiet default platform, and leaves the platform's facts as it found
// them.
#pragma once

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/platform/Platform.h"
#include "util/Utils.h"

namespace util_test {

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Install(nullptr);
        saved_ = Facts();
        engine::ResetRegistry::ResetAll();
        Utils::SeedRandom(12345);
    }
    void TearDown() override {
        engine::Platform::Install(nullptr);
        Facts() = saved_;
        engine::ResetRegistry::ResetAll();
    }
    static engine::PlatformFacts& Facts() { return engine::Platform::Current().Facts(); }

    engine::LogCapture log_;

private:
    engine::PlatformFacts saved_;
};

}  // namespace util_test
