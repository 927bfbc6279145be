// Utils: small operations that every part of the app may call: time, display numbers, text,
// encodings, launch-address arguments, checked element access, random picks, enumeration
// conversions, line intersection and a few wrappers of engine state.
//
// Conventions of this class:
// - Text is UTF-8 in std::string. Operations that count or change "characters" (GetCapitalized,
//   LimitLength, IndexOfAny, LastIndexOfAny, the \u escapes) work on Unicode code points. An
//   ill-formed UTF-8 sequence counts as one character; GetCapitalized and LimitLength keep its
//   bytes as they are, the escapes and GetString turn it into U+FFFD.
// - Number texts are locale-free: '.' as decimal point, '-' as minus sign, and the custom
//   patterns ("0.###") round half away from zero on the number's shortest decimal form.
// - Failures: the access operations log and return nothing (nullptr for pointer-like elements,
//   T{} otherwise). The conversions that cannot give a result throw:
//     std::out_of_range      ToRoman, FromUnixTime, FromUnixTimeMillis
//     std::invalid_argument  HexToByteArray, FromBase64String, GetLineIntersectionPoint,
//                            Multiply, Split (negative count)
//     std::runtime_error     Format, AppendFormatLine
//   each with the text given beside the operation.
// - The only state is the cached table of launch-address arguments (cleared by the app's
//   static reset) and the process-wide random engine.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/platform/Input.h"
#include "util/EnumNames.h"

// One argument of Utils::Format: a text or a number.
class FormatArg {
public:
    using Value = std::variant<std::string, std::int64_t, double, float>;

    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
        FormatArg(I value)
        : value_(static_cast<std::int64_t>(value)) {}

    const Value& Get() const { return value_; }

private:
    Value value_;
};

class Utils {
public:
    Utils() = delete;

    // A date and time in UTC.
    using Moment = std::chrono::sys_time<std::chrono::microseconds>;

    // Tolerance of IsPaused and NormSigned.
    static constexpr float Epsilon = 0.0001f;

    // ---- Time ------------------------------------------------------------------------------

    // 1970-01-01 00:00:00 UTC.
    static Moment UnixStartTime() { return Moment{}; }
    // Whole seconds from the epoch to `dateTime` (default: now), cut toward zero; a moment
    // past the int range gives the nearest int.
    static int GetUnixTime(std::optional<Moment> dateTime = std::nullopt);
    static std::int64_t UnixTimeMillis();
    // The epoch plus that many seconds / milliseconds. Throws std::out_of_range("The time is
    // out of range") when the moment cannot be represented.
    static Moment FromUnixTime(std::int64_t unixTime);
    static Moment FromUnixTimeMillis(std::int64_t unixTime);
    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string GetCurrentStringTime();
    // `moment` as "yyyy-MM-dd HH:mm:ss" (seconds cut, not rounded).
    static std::string FormatStringTime(Moment moment);
    // At least two digits: 5 gives "05", 123 gives "123".
    static std::string Format00(int minutes);

    // ---- Numbers for display ---------------------------------------------------------------

    // One decimal, the tenths rounded half to even in float: 0.25 gives 0.2, 0.35 gives 0.4.
    static float RoundForUI(float f);
    // "+1.5", "-2", "0": a sign for values beyond Epsilon, up to three decimals. A value that
    // rounds to zero is shown without a minus sign.
    static std::string NormSigned(float value);
    // Megabytes: "1.5" below 10, "12" from 10 on.
    static std::string ToMb(std::int64_t bytes);
    // 1994 gives "MCMXCIV", 0 gives "". Throws std::out_of_range("insert value betwheen 1 and
    // 3999") from 4000 on and below 0.
    static std::string ToRoman(int number);
    // A custom number pattern such as "+0.###", "0.#", "00", "#.##": literals before and after
    // the placeholders are copied, '0' is a digit always shown, '#' one shown when needed.
    static std::string FormatNumber(double value, std::string_view pattern);
    // Rounds toward zero into the int range: NaN gives 0, values past the ends give the ends.
    static int ToIntSaturated(double value);

    // ---- Text ------------------------------------------------------------------------------

    // `source` repeated; throws std::invalid_argument("The multiplier must not be negative").
    static std::string Multiply(std::string_view source, int multiplier);
    // The first character upper-cased (ASCII, Latin-1, Latin Extended-A, Cyrillic; other
    // characters stay as they are). The pointer form answers nullopt for nullptr.
    static std::string GetCapitalized(std::string_view s);
    static std::optional<std::string> GetCapitalized(const std::string* s);
    // Cuts `s` to its first `max` characters when it is longer; a negative `max` empties it.
    static void LimitLength(std::string& s, int max);
    // The parts joined with '/'.
    static std::string JoinPath(const std::vector<std::string>& path);
    // Splits at every `c`, keeping empty pieces. With `count`: at most `count` pieces, the last
    // holding the rest (0 gives none); a negative count throws std::invalid_argument("Count
    // cannot be less than zero").
    static std::vector<std::string> Split(std::string_view srcValue, char c);
    static std::vector<std::string> Split(std::string_view srcValue, char c, int count);
    // Index (in characters) of the first / last character of `str` that is one of the
    // characters of `c`, searching from `startIndex` forward / backward; -1 when there is none
    // or `startIndex` lies outside the text.
    static int IndexOfAny(std::string_view str, std::string_view c, int startIndex = 0);
    static int LastIndexOfAny(std::string_view str, std::string_view c, int startIndex);
    static int LastIndexOfAny(std::string_view str, std::string_view c);

    static std::string& AppendLine(std::string& sb, std::string_view s);
    static std::string& AppendSemicolon(std::string& sb, std::string_view str);
    // Appends Format(format, args) and a line end. A malformed format logs "Failed to format:"
    // + format and the failure, then rethrows it; `sb` keeps what it held.
    static std::string& AppendFormatLine(std::string& sb, std::string_view format,
                                         const std::vector<FormatArg>& args);

    // Composite formatting: "{0} of {1}", "{0:00}", "{0,5}", "{0,-5:0.#}", "{{" and "}}" for
    // braces, read by toolkit/TextFormat (so an alignment is capped at kMaxFormatAlignment).
    // Numbers take custom patterns (see FormatNumber) or "D<n>" / "F<n>"; texts ignore the
    // pattern. Throws std::runtime_error("Input string was not in a correct format.") for a
    // malformed format and std::runtime_error("Index (zero based) must be greater than or equal
    // to zero and less than the size of the argument list.") for a missing argument.
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);

    // Each character from U+0080 on becomes "\u" and four lower-case hex digits; characters
    // past U+FFFF become their two UTF-16 surrogates, each escaped.
    static std::string EncodeNonAsciiCharacters(std::string_view value);
    // Replaces each "\u" followed by four letters or digits with the character of that hex
    // code; an escaped surrogate pair becomes one character. A group that is not hexadecimal
    // ("\uZZZZ") and a surrogate without its partner are left as they stand. nullptr gives "".
    static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);
    static std::string DecodeEncodedNonAsciiCharacters(const std::string* value);

    // ---- Bytes and encodings ---------------------------------------------------------------

    static std::string ToBase64String(std::span<const std::uint8_t> getBytes);
    // Whitespace is skipped; anything else that is not Base64 throws
    // std::invalid_argument("The input is not a valid Base-64 string").
    static std::vector<std::uint8_t> FromBase64String(std::string_view encrypted);
    static std::vector<std::uint8_t> UTF8GetBytes(std::string_view text);
    // From UTF-16 code units; a surrogate without its partner becomes U+FFFD.
    static std::vector<std::uint8_t> UTF8GetBytes(std::u16string_view text);
    // The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
    static std::string GetString(std::span<const std::uint8_t> responseBytes);
    static std::string ByteArrayToHexString(std::span<const std::uint8_t> bytes);
    // Two characters (bytes of the text) per byte, high nibble first, each read by GetHexVal.
    // Throws std::invalid_argument("The binary key cannot have an odd number of digits").
    static std::vector<std::uint8_t> HexToByteArray(std::string_view hex);
    // 0-9, A-F, a-f give 0 to 15; other characters give what the arithmetic gives.
    static int GetHexVal(char hex);

    // ---- Launch address and URLs -----------------------------------------------------------

    // The app never runs inside a web page.
    static bool IsWebGL() { return false; }
    // The address the app was launched from, as the platform reports it.
    static std::string GetWebArgumentsAsString();
    // The query arguments of that address, read once and kept: "page?a=1&&b=x=y&c" gives
    // a=1, b=x=y, c="". A key given twice keeps its first value.
    static const std::map<std::string, std::string>& GetWebArguments();
    static std::optional<std::string> GetWebArgument(const std::string& key);

    static void OpenURL(const std::string& url);
    static void OpenUrl(const std::string& url, int w, int h, bool canEmbed = true);
    // The script call that ExternalEval would run: "f()", "f('a')", "f('a','b','c')", with
    // every backslash and single quote of a parameter escaped by a backslash.
    static std::string ExternalEvalCall(std::string_view funcName);
    static std::string ExternalEvalCall(std::string_view funcName, std::string_view param);
    static std::string ExternalEvalCall(std::string_view funcName, std::string_view param1,
                                        std::string_view param2, std::string_view param3);
    // There is no hosting page to run the call in: it is only logged.
    static void ExternalEval(std::string_view funcName);
    static void ExternalEval(std::string_view funcName, std::string_view param);
    static void ExternalEval(std::string_view funcName, std::string_view param1,
                             std::string_view param2, std::string_view param3);

    // ---- Element access, random picks, enumerations ----------------------------------------
    //
    // "Nothing" is T{}: nullptr for pointers and Refs, the default for values. A null array is
    // a nullptr vector pointer. When `assertIndex` is true the reason is logged as an error:
    // "Empty array", "Index <i> is greater than array length: <n>", "Index is negative: <i>".

    template <class T>
    static T GetArrayElement(const std::vector<T>* arr, int index, bool assertIndex);
    template <class T>
    static T GetArrayElement(const std::vector<T>& arr, int index, bool assertIndex) {
        return GetArrayElement(&arr, index, assertIndex);
    }
    template <class T>
    static T GetListElement(const std::vector<T>* arr, int index, bool assertIndex) {
        return GetArrayElement(arr, index, assertIndex);
    }
    template <class T>
    static T GetListElement(const std::vector<T>& arr, int index, bool assertIndex) {
        return GetArrayElement(&arr, index, assertIndex);
    }
    // The texture variant logs the reasons without numbers: "Empty array", "Index is greater
    // than array length", "Index is negative".
    template <class T>
    static T GetTextureArrayElement(const std::vector<T>* arr, int index, bool assertIndex);

    // A uniformly drawn element; a null array logs "Empty array" only when `assertIndex`.
    template <class T>
    static T GetRandomArrayElement(const std::vector<T>* arr, bool assertIndex = true);
    // A uniformly drawn element; a null list always logs "Empty array".
    template <class T>
    static T GetRandomListElement(const std::vector<T>* arr);

    // One of the declared values of T (from EnumNames<T>, or the given list), each equally
    // likely; T{} when there is none.
    template <NamedEnum T>
    static T GetRandomEnum() {
        const std::span<const EnumEntry<T>> entries = EnumNames<T>::Entries();
        if (entries.empty()) {
            return T{};
        }
        return entries[static_cast<std::size_t>(RandomRange(0, static_cast<int>(entries.size())))]
            .value;
    }
    template <class T>
    static T GetRandomEnum(std::span<const T> values) {
        if (values.empty()) {
            return T{};
        }
        return values[static_cast<std::size_t>(RandomRange(0, static_cast<int>(values.size())))];
    }

    // In place: i from n down to 2, exchange element i - 1 with a uniformly drawn k in [0, i).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i >= 2; --i) {
            const int k = RandomRange(0, static_cast<int>(i));
            Swap(list[static_cast<std::size_t>(k)], list[i - 1]);
        }
    }

    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    template <std::ranges::input_range R, class F>
    static void ForEach(R&& source, F&& action) {
        for (auto&& element : source) {
            action(element);
        }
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

    // The process-wide random engine, seeded from std::random_device; tests seed it.
    static std::mt19937& RandomEngine();
    static void SeedRandom(std::uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int RandomRange(int minInclusive, int maxExclusive);

    // ---- Geometry, files, platform state ---------------------------------------------------

    // Where the line through p1 and p2 meets the line through p3 and p4. Lines of the same
    // direction (also coinciding ones) throw std::invalid_argument("Two lines are parallel !").
    static engine::Vector2 GetLineIntersectionPoint(engine::Vector2 p1, engine::Vector2 p2,
                                                    engine::Vector2 p3, engine::Vector2 p4);
    // Pixels to fractions of the screen size.
    static engine::Vector2 PixelToScreen(engine::Vector2 screenPosition);
    // Copies a file; failures are logged as two errors (source + " -> " + target, then the
    // reason) and never reach the caller.
    static void Copy(const std::string& originalFileName, const std::string& currentFileName,
                     bool overwrite);
    // The Android release string ("" elsewhere).
    static std::string GetPlatformSDKLevel();
    static std::string GetDeviceName();
    static std::string GetDeviceType(bool includeResolution = false);
    static bool IsFullscreen();
    static void SetFullscreen(bool isFullscreen);
    static void ToggleFullscreen();
    // The game-time factor, clamped to [0, 100].
    static void SetTimeScale(float scale);
    static bool IsPaused();
    // `keyCode` went down this frame with exactly the given modifiers held.
    static bool GetKeyDown(engine::KeyCode keyCode, bool control = false, bool alt = false,
                           bool shift = false);
    static bool BackButtonWasPressed();

private:
    // Shared checks of the element access; false (after logging) when there is no element.
    static bool CheckIndex(std::size_t length, bool isNull, int index, bool assertIndex,
                           bool withNumbers);
};

template <class T>
T Utils::GetArrayElement(const std::vector<T>* arr, int index, bool assertIndex) {
    if (!CheckIndex(arr ? arr->size() : 0, arr == nullptr, index, assertIndex, true)) {
        return T{};
    }
    return (*arr)[static_cast<std::size_t>(index)];
}

template <class T>
T Utils::GetTextureArrayElement(const std::vector<T>* arr, int index, bool assertIndex) {
    if (!CheckIndex(arr ? arr->size() : 0, arr == nullptr, index, assertIndex, false)) {
        return T{};
    }
    return (*arr)[static_cast<std::size_t>(index)];
}

template <class T>
T Utils::GetRandomArrayElement(const std::vector<T>* arr, bool assertIndex) {
    if (arr == nullptr) {
        if (assertIndex) {
            engine::Log::Error("Empty array", "Utils");
        }
        return T{};
    }
    return GetArrayElement(arr, RandomRange(0, static_cast<int>(arr->size())), assertIndex);
}

template <class T>
T Utils::GetRandomListElement(const std::vector<T>* arr) {
    if (arr == nullptr) {
        engine::Log::Error("Empty array", "Utils");
        return T{};
    }
    return GetListElement(arr, RandomRange(0, static_cast<int>(arr->size())), true);
}

template <class T>
requires std::is_enum_v<T> T Utils::ToEnum(std::int64_t longEnumValue, T defaultValue) {
    using Underlying = std::underlying_type_t<T>;
    if (!std::in_range<Underlying>(longEnumValue)) {
        engine::Log::Error("Utils.ToEnum(long): Value " + std::to_string(longEnumValue) +
                               " is outside the range of the enumeration's underlying type",
                           "Utils");
        return defaultValue;
    }
    return static_cast<T>(static_cast<Underlying>(longEnumValue));
}
