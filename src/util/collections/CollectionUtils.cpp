/*
 * Decides whether an element may be read before the header's access templates index the vector.
 * They pass only the size and a null flag, so one ordinary function serves every element type, and
 * on false they return T{} without touching the vector.
 */
#include "util/collections/CollectionUtils.h"

#include <string>
#include <string_view>

#include "engine/Log.h"

namespace {

constexpr std::string_view kContext = "Utils";  // the log context of every Utils domain

}  // namespace

bool CollectionUtils::CheckIndex(std::size_t length, bool isNull, int index, bool assertIndex,
                                 bool withNumbers) {
    // Tested first, so an empty array is reported as empty whatever the index, even a negative
    // one.
    if (isNull || length == 0) {
        if (assertIndex) {
            engine::Log::Error("Empty array", kContext);
        }
        return false;
    }
    // The sign is tested before the cast because -1 as std::size_t would be huge and count as too
    // large. With length 3, index 3 fails here and 2 passes.
    if (index >= 0 && static_cast<std::size_t>(index) >= length) {
        if (assertIndex) {
            engine::Log::Error(withNumbers
                                   ? "Index " + std::to_string(index) +
                                         " is greater than array length: " + std::to_string(length)
                                   : std::string("Index is greater than array length"),
                               kContext);
        }
        return false;
    }
    if (index < 0) {
        if (assertIndex) {
            engine::Log::Error(withNumbers ? "Index is negative: " + std::to_string(index)
                                           : std::string("Index is negative"),
                               kContext);
        }
        return false;
    }
    return true;
}
