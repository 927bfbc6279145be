// DeviceUniqueIdentifier: one stable identifier per installation, kept in the preference
// store, and the Android advertising identifier, asked of the app's Java part.
//
// The installation identifier is the first value found under Keys (in order), else the
// advertising identifier (Android, outside the authoring tools), else a generated one: 8
// upper-case hexadecimal digits of the current Unix time and 8 lower-case ones of a random
// number. A new identifier is stored under the first key and saved at once.
//
// Main thread only; the values are kept for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class DeviceUniqueIdentifier {
public:
    DeviceUniqueIdentifier() = delete;

    static constexpr std::array<const char*, 3> Keys = {
        "DeviceUniqueIdentifier5", "DeviceUniqueIdentifier46", "DeviceUniqueIdentifier45"};
    static constexpr const char* kJavaClass = "com.oakturn.fcmclient.FCMManager";
    static constexpr const char* kJavaMethod = "getAdvertisingId";

    // Known in this run; empty until then.
    static std::string identifier;
    static std::string googleAdId;

    static std::string Get();
    // None when the Java side failed or answered nothing; asked again at the next call.
    static std::optional<std::string> GetGoogleAdId();
    static std::string GenerateUniqueIdentifier();

private:
    // Whole seconds since 1970-01-01 UTC, cut to 32 bits.
    static std::int32_t GetPOSIXTime();
};
