// NumberUtils: numbers for display. Number texts are locale-free: '.' as decimal point, '-' as
// minus sign, and the custom patterns ("0.###") round half away from zero on the number's
// shortest decimal form (see DecimalText).
//
// Throws std::out_of_range("insert value betwheen 1 and 3999") from ToRoman.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class NumberUtils {
public:
    NumberUtils() = delete;

    // Tolerance of NormSigned and PlatformUtils::IsPaused.
    static constexpr float Epsilon = 0.0001f;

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
};
