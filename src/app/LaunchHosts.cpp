/*
 * Lets the page's launch address replace the servers for localized texts and house ads. Apply
 * sends each of the two arguments through ApplyOne, which reads the decoded value, asks Allowed
 * about it and only then hands it to a setter. Allowed compares hosts as HostOf cuts them out, so
 * both addresses go through the same parsing.
 */
#include "app/LaunchHosts.h"

#include <algorithm>
#include <cctype>

#include "ads/HouseAdsManager.h"
#include "engine/Log.h"
#include "localization/LocalizationsDownloader.h"
#include "util/web/WebUtils.h"

namespace launch_hosts {

std::string HostOf(const std::string& address) {
    std::string lower = address;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t start = 0;
    if (lower.starts_with("http://")) {
        start = 7;
    } else if (lower.starts_with("https://")) {
        start = 8;
    } else {
        return {};
    }
    const std::size_t end = lower.find_first_of("/?#", start);
    const std::string authority =
        lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find('@') != std::string::npos) {
        return {};
    }
    // A bracketed IPv6 address holds colons itself, so it must be handled before the port is cut
    // off at the first colon.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool Allowed(const std::string& address, const std::string& launchAddress) {
    const std::string host = HostOf(address);
    if (host.empty()) {
        return false;
    }
    if (host == "127.0.0.1" || host == "localhost" || host == "::1") {
        return true;
    }
    // Scheme and port are not compared. `host` is not empty here, so a launch address without a
    // usable host matches nothing.
    return host == HostOf(launchAddress);
}

namespace {

void ApplyOne(const std::string& key, const std::string& launchAddress,
              bool (*use)(const std::string&)) {
    const std::optional<std::string> value = WebUtils::GetDecodedWebArgument(key);
    if (!value) {
        return;
    }
    // A refusal by `use` itself ends in the same warning.
    if (!Allowed(*value, launchAddress) || !use(*value)) {
        engine::Log::Warning("The launch address's " + key + " \"" + *value +
                             "\" is neither this page's host nor this device; it is not used");
        return;
    }
    engine::Log::Info("The launch address's " + key + " is used: " + *value);
}

}  // namespace

void Apply(const std::string& launchAddress) {
    ApplyOne("sheet-host", launchAddress, &LocalizationsDownloader::SetSheetHost);
    ApplyOne("ad-host", launchAddress, [](const std::string& host) {
        HouseAdsManager::server = host;
        return true;
    });
}

}  // namespace launch_hosts
