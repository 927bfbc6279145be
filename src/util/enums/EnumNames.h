// EnumNames<T>: the declared members of an enumeration, with the names they are written as.
//
// C++ cannot list an enum's members, yet stored favourites, localization keys and analytics
// events write kinds and languages by name, and random picks need the declared values. The
// owner of an enumeration fills in the trait once, next to the enum:
//
//     template <>
//     struct EnumNames<GameType> {
//         static constexpr EnumEntry<GameType> kEntries[] = {
//             {"None", GameType::None}, {"Gumption", GameType::Gumption}, ...};
//         static std::span<const EnumEntry<GameType>> Entries() { return kEntries; }
//     };
//
// Entries are in declaration order; that order is what "by position" means for random picks.
#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

template <class T>
struct EnumEntry {
    std::string_view name;
    T value;
};

// Left undefined, so that using an enumeration nobody described fails to compile.
template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    { EnumNames<T>::Entries() } -> std::convertible_to<std::span<const EnumEntry<T>>>;
};

// The member declared with exactly (case-sensitively) `name`, if any.
template <NamedEnum T>
std::optional<T> EnumFromName(std::string_view name) {
    for (const EnumEntry<T>& entry : EnumNames<T>::Entries()) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The name of the first member declared with `value`; empty for a value no member declares.
template <NamedEnum T>
std::string_view EnumToName(T value) {
    for (const EnumEntry<T>& entry : EnumNames<T>::Entries()) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}
