/*
 * Finds or makes the two identifiers and caches them in static strings, where empty means not
 * known yet. Get and GetGoogleAdId call each other, but in opposite cases: Get asks for the
 * advertising identifier only where the Java side exists, and GetGoogleAdId falls back to Get only
 * where it does not. Both must go on deciding by AskJavaSide, or the calls could go round without
 * end.
 */
#include "ads/DeviceUniqueIdentifier.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "engine/store/PreferenceStore.h"
#include "util/Utils.h"

std::string DeviceUniqueIdentifier::identifier;
std::string DeviceUniqueIdentifier::googleAdId;

namespace {

constexpr const char* kContext = "DeviceUniqueIdentifier";

// Only the cached values go; the stored identifier stays and is found again by the next Get.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "DeviceUniqueIdentifier", [] {
    DeviceUniqueIdentifier::identifier.clear();
    DeviceUniqueIdentifier::googleAdId.clear();
});

// The advertising identifier exists only on an Android device, not in the authoring tools.
bool AskJavaSide() {
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    return facts.platform == engine::RuntimePlatform::Android && !facts.authoring;
}

}  // namespace

std::string DeviceUniqueIdentifier::Get() {
    if (!identifier.empty()) {
        return identifier;
    }
    // The first non-empty value wins and is used as it is; one found under a later key is not
    // copied to the first.
    for (const char* key : Keys) {
        std::string stored = engine::PreferenceStore::GetString(key, "");
        if (!stored.empty()) {
            identifier = std::move(stored);
            return identifier;
        }
    }
    std::string fresh;
    if (AskJavaSide()) {
        // An empty answer would be stored, found empty at the next start and replaced: take it
        // as no answer and generate one instead.
        fresh = GetGoogleAdId().value_or("");
    }
    if (fresh.empty()) {
        fresh = GenerateUniqueIdentifier();
    }
    identifier = fresh;
    engine::PreferenceStore::SetString(Keys[0], identifier);
    engine::PreferenceStore::Save();
    return identifier;
}

// Away from the Java side the installation identifier stands in. A null or empty answer and an
// exception all become none, and the cache stays empty so that the next call asks again.
std::optional<std::string> DeviceUniqueIdentifier::GetGoogleAdId() {
    if (!googleAdId.empty()) {
        return googleAdId;
    }
    if (!AskJavaSide()) {
        googleAdId = Get();
        return googleAdId;
    }
    engine::Log::Info("Retrieving Google Advertising ID", kContext);
    try {
        const std::optional<std::string> answer =
            engine::JavaBridge::CallStaticString(kJavaClass, kJavaMethod);
        engine::Log::Info("Recieved Google Advertising ID: " + answer.value_or("null"), kContext);
        if (!answer || answer->empty()) {
            googleAdId.clear();
            return std::nullopt;
        }
        googleAdId = *answer;
        return googleAdId;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Failed to get Advertising ID: ") + e.what(), kContext);
        googleAdId.clear();
        return std::nullopt;
    }
}

// At time 1700000000 with random number 255 the result is "6553F100000000ff". The buffer holds
// these 16 digits and the closing zero.
std::string DeviceUniqueIdentifier::GenerateUniqueIdentifier() {
    const auto time = static_cast<std::uint32_t>(GetPOSIXTime());
    const auto random =
        static_cast<std::uint32_t>(Utils::RandomRange(0, std::numeric_limits<std::int32_t>::max()));
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08x", time, random);
    return text;
}

// Past the signed range the value turns negative, but the caller's cast to unsigned brings back
// the same low 32 bits.
std::int32_t DeviceUniqueIdentifier::GetPOSIXTime() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return static_cast<std::int32_t>(seconds);
}
