// HouseAdUtils: what the house ads and their pop-ups share.
//
// SetInputBehindTheAdState(false) turns off the touch targets of the interface behind an ad
// (its widgets that take taps) and remembers which; true turns back on only those, so a
// control that was off before the ad stays off after it. The ad's own canvas stays tappable.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class HouseAdUtils {
public:
    HouseAdUtils() = delete;

    // Destroys every object of the list, then empties it.
    static void ResetObjectList(std::vector<engine::Ref<engine::SceneObject>>& objects);
    static void SetInputBehindTheAdState(bool isEnabled);
    // True from SetInputBehindTheAdState(false) until true: an ad covers the screen, so the
    // desktop's keys must not reach what is behind it either.
    static bool InputBehindTheAdIsOff();

    // Whether a link from the ad server may be opened: a web address or a store link.
    static bool IsOpenableLink(const std::string& link);
    // Opens `link` with the platform's opener when it may be opened; logs and drops it
    // otherwise. True when it was opened.
    static bool OpenLink(const std::string& link, const std::string& from);
    // `value` written so that it stays one parameter value of an address: letters, digits and
    // "-._~" as they are, every other byte as %XX.
    static std::string EscapeParameter(const std::string& value);
    // Reads `text` as a whole decimal number (an optional sign, then digits) into `value`;
    // false, leaving `value` alone, when it is anything else or does not fit 32 bits.
    static bool ParseInt32(const std::string& text, int& value);
};
