// EnumUtils: enumerations from names and numbers, and random declared members. The names come
// from EnumNames<T> (util/enums/EnumNames.h), which each enumeration's owner fills in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "util/collections/RandomUtils.h"
#include "util/enums/EnumNames.h"

class EnumUtils {
public:
    EnumUtils() = delete;

    // One of the declared values of T (from EnumNames<T>, or the given list), each equally
    // likely; T{} when there is none.
    template <NamedEnum T>
    static T GetRandomEnum() {
        const std::span<const EnumEntry<T>> entries = EnumNames<T>::Entries();
        if (entries.empty()) {
            return T{};
        }
        return entries[static_cast<std::size_t>(
                           RandomUtils::RandomRange(0, static_cast<int>(entries.size())))]
            .value;
    }
    template <class T>
    static T GetRandomEnum(std::span<const T> values) {
        if (values.empty()) {
            return T{};
        }
        return values[static_cast<std::size_t>(
            RandomUtils::RandomRange(0, static_cast<int>(values.size())))];
    }

    // The member named exactly `strEnumValue`, else `defaultValue` (no log).
    template <NamedEnum T>
    static T ToEnum(std::string_view strEnumValue, T defaultValue) {
        if (strEnumValue.empty()) {
            return defaultValue;
        }
        return EnumFromName<T>(strEnumValue).value_or(defaultValue);
    }
    // The T with that number, declared or not. A number outside T's underlying type logs
    // "Utils.ToEnum(long): " + the reason and gives `defaultValue`.
    template <class T>
    requires std::is_enum_v<T>
    static T ToEnum(std::int64_t longEnumValue, T defaultValue);
    template <class T>
    requires std::is_enum_v<T>
    static T ToEnum(int intEnumValue, T defaultValue) {
        return ToEnum<T>(static_cast<std::int64_t>(intEnumValue), defaultValue);
    }
};

template <class T>
requires std::is_enum_v<T> T EnumUtils::ToEnum(std::int64_t longEnumValue, T defaultValue) {
    using Underlying = std::underlying_type_t<T>;
    if (!std::in_range<Underlying>(longEnumValue)) {
        engine::Log::Error("Utils.ToEnum(long): Value " + std::to_string(longEnumValue) +
                               " is outside the range of the enumeration's underlying type",
                           "Utils");
        return defaultValue;
    }
    return static_cast<T>(static_cast<Underlying>(longEnumValue));
}
