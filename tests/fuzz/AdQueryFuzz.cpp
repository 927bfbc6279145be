// The ad server's reading of a request target over any bytes: a query it takes keeps within
// its limits, and its pairs say the same when asked by name.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "adserver/QueryString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view target = fuzz::Text(data, size);
    const auto [path, query] = adserver::SplitTarget(target);
    if (path.size() + query.size() > target.size()) {
        fuzz::Fail("the split target is longer than the target");
    }
    const adserver::QueryLimits limits;
    const adserver::QueryParse parsed = adserver::ParseQueryString(query, limits);
    if (!parsed.ok) {
        if (parsed.error.empty()) {
            fuzz::Fail("a query was refused without saying why");
        }
        return 0;
    }
    if (parsed.query.Pairs().size() > limits.maxPairs) {
        fuzz::Fail("a query of more pairs than the limit was taken");
    }
    for (const auto& [key, value] : parsed.query.Pairs()) {
        if (key.size() > limits.maxKeyBytes || value.size() > limits.maxValueBytes) {
            fuzz::Fail("a key or value over its limit was taken");
        }
        if (!parsed.query.Has(key)) {
            fuzz::Fail("a pair that was read is not found by its name");
        }
    }
    return 0;
}
