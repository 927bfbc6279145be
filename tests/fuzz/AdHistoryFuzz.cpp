// The stored house-ad history over any bytes: what reads back writes a history that reads
// back the same (only entries with info survive the write).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/HouseAdHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::CleanRun clean;
    const std::optional<HouseAdHistory> history =
        HouseAdHistory::Deserialize(std::string(fuzz::Text(data, size)));
    if (!history) {
        return 0;
    }
    const std::string written = history->Serialize();
    const std::optional<HouseAdHistory> again = HouseAdHistory::Deserialize(written);
    if (!again) {
        fuzz::Fail("a written history does not read back");
    }
    std::size_t withInfo = 0;
    for (const auto& [name, info] : history->appsAdvertised) {
        if (!info) {
            continue;
        }
        ++withInfo;
        const auto it = again->appsAdvertised.find(name);
        if (it == again->appsAdvertised.end() || it->second != info) {
            fuzz::Fail("an app changed across a write and a read: " + name);
        }
    }
    if (again->appsAdvertised.size() != withInfo) {
        fuzz::Fail("a write and a read added apps");
    }
    if (again->Serialize() != written) {
        fuzz::Fail("the written form is not stable");
    }
    return 0;
}
