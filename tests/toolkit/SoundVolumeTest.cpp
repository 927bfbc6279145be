// The interface's sound volume: the stored preference "Sound", 1 until set, held between 0 and
// 1, and on disk as soon as it is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <utility>

#include "engine/store/PreferenceStore.h"
#include "support/EngineWorld.h"
#include "support/TempFolder.h"
#include "toolkit/SoundVolume.h"

namespace {

using engine::PreferenceStore;
using toolkit::SoundVolume;

TEST(SoundVolumeTest, IsTheStoredSoundPreferenceHeldBetweenSilentAndFull) {
    testing_support::EngineWorld world;
    EXPECT_EQ(SoundVolume::Get(), 1.0f) << "nothing stored";
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {0, 0},     {1, 1},
        {2, 1},       {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto& [set, got] : cases) {
        SCOPED_TRACE(set);
        SoundVolume::Set(set);
        EXPECT_EQ(SoundVolume::Get(), got);
        EXPECT_EQ(PreferenceStore::GetFloat("Sound", -1), got);
    }
    PreferenceStore::SetFloat("Sound", std::numeric_limits<float>::infinity());
    EXPECT_EQ(SoundVolume::Get(), 1.0f);
    EXPECT_TRUE(world.Log().Has("The stored interface sound volume is not a number; 1 is used"));
}

TEST(SoundVolumeTest, IsOnDiskAsSoonAsItIsSet) {
    testing_support::EngineWorld world;
    testing_support::TempFolder copy;
    SoundVolume::Set(0.25f);
    // The files as a kill at this moment would leave them, opened afresh.
    std::filesystem::copy(world.DataFolder(), copy.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    PreferenceStore::Open(copy.Path());
    EXPECT_EQ(SoundVolume::Get(), 0.25f);
}

}  // namespace
