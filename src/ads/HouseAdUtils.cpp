/*
 * Helpers shared by the house ads: switching off touch behind an ad, checking and opening links,
 * and escaping and parsing text. Only the touch switch keeps state, a flag and a list of the
 * widgets it turned off, so a call with false needs a later one with true to undo it.
 */
#include "ads/HouseAdUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "toolkit/Root.h"
#include "toolkit/Widget.h"

namespace {

// The touch targets that the last SetInputBehindTheAdState(false) turned off.
std::vector<engine::Ref<toolkit::Widget>>& TurnedOff() {
    // Held by handle, since a widget can be destroyed while the ad is up.
    static std::vector<engine::Ref<toolkit::Widget>> widgets;
    return widgets;
}

bool& InputOff() {
    static bool off = false;
    return off;
}

// Forgets the widgets without turning them back on.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "HouseAdUtils", [] {
    TurnedOff().clear();
    InputOff() = false;
});

// Only `text` is lowered, so `prefix` must be given in lower case. The size test comes first
// because std::equal would otherwise read past the end of a shorter text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

}  // namespace

void HouseAdUtils::ResetObjectList(std::vector<engine::Ref<engine::SceneObject>>& objects) {
    for (const engine::Ref<engine::SceneObject>& object : objects) {
        if (object) {
            engine::Destroy(*object.Get());
        }
    }
    objects.clear();
}

bool HouseAdUtils::InputBehindTheAdIsOff() {
    return InputOff();
}

// Only widgets that were on are turned off and listed, so one that was already off stays off when
// input returns. A second call with false adds newly found widgets and keeps the earlier ones
// listed.
void HouseAdUtils::SetInputBehindTheAdState(bool isEnabled) {
    std::vector<engine::Ref<toolkit::Widget>>& off = TurnedOff();
    InputOff() = !isEnabled;
    if (isEnabled) {
        for (const engine::Ref<toolkit::Widget>& widget : off) {
            if (widget) {
                widget->SetHitTarget(true);
            }
        }
        off.clear();
        return;
    }
    for (toolkit::Root* root : toolkit::Root::All()) {
        for (toolkit::Widget* widget :
             root->Owner().GetComponentsInChildren<toolkit::Widget>(true)) {
            if (widget->HitTarget()) {
                widget->SetHitTarget(false);
                off.emplace_back(*widget);
            }
        }
    }
}

bool HouseAdUtils::IsOpenableLink(const std::string& link) {
    for (const char c : link) {
        // The cast matters: where char is signed, bytes from 0x80 up would be negative and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            return false;  // no blanks or control characters: one address, nothing after it
        }
    }
    static const char* const kSchemes[] = {"https://", "http://", "market://", "itms-apps://",
                                           "itms://"};
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* scheme) {
        return StartsWithNoCase(link, scheme) &&
               link.size() > std::char_traits<char>::length(scheme);
    });
}

bool HouseAdUtils::OpenLink(const std::string& link, const std::string& from) {
    if (!IsOpenableLink(link)) {
        // The logged link is cut to 200 characters, as it can be a whole server reply.
        engine::Log::Warning(from + ": Link not opened - \"" + link.substr(0, 200) + "\"");
        return false;
    }
    engine::Platform::Current().OpenUrl(link);
    return true;
}

// Works byte by byte: "&" (0x26) becomes "%26", and a two-byte UTF-8 letter becomes two escapes.
std::string HouseAdUtils::EscapeParameter(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

// Accepts a whole decimal number with an optional sign; `value` is left alone on failure. "+5"
// gives 5, while "", " 5", "12x" and "2147483648" fail.
bool HouseAdUtils::ParseInt32(const std::string& text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes "-" but not "+", so the plus is skipped here. Without the test after it
    // "+-5" would pass as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return false;
        }
    }
    int parsed = 0;
    const auto [at, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || at != end || begin == end) {
        return false;
    }
    value = parsed;
    return true;
}
