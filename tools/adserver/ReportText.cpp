/*
 * Lays out a report as fixed-width text: a header, a row per app with impressions or clicks, a
 * total row, then the install checks. Row formats the app rows and the total alike, so its column
 * widths have to match those of the header.
 */
#include "adserver/ReportText.h"

#include <cstdio>

namespace adserver {
namespace {

std::string Row(const std::string& app, std::int64_t banners, std::int64_t fullScreen,
                std::int64_t clicks) {
    const std::int64_t impressions = banners + fullScreen;
    // The dash stays when there were no impressions, which also avoids dividing by zero; 3 clicks
    // on 200 impressions give "1.5%".
    char through[16] = "-";
    if (impressions > 0) {
        std::snprintf(through, sizeof through, "%.1f%%", 100.0 * clicks / impressions);
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-32s %11lld %9lld %11lld %7lld %13s\n", app.c_str(),
                  static_cast<long long>(impressions), static_cast<long long>(banners),
                  static_cast<long long>(fullScreen), static_cast<long long>(clicks), through);
    return line;
}

}  // namespace

std::string ReportText(const AdReport& report) {
    std::string out;
    char header[256];
    std::snprintf(header, sizeof header, "%-32s %11s %9s %11s %7s %13s\n", "app", "impressions",
                  "(banner", "full-screen)", "clicks", "click-through");
    out += header;
    std::int64_t banners = 0;
    std::int64_t fullScreen = 0;
    std::int64_t clicks = 0;
    std::int64_t checks = 0;
    for (const auto& [app, totals] : report) {
        // Added before the skip below, so an app with nothing but install checks still counts in
        // their total.
        checks += totals.Count(AdEventKind::InstallCheck);
        if (totals.Impressions() == 0 && totals.Clicks() == 0) {
            continue;
        }
        // Cut to the 32 characters of the first column, so that a long name does not push the
        // numbers aside.
        const std::string name = app.empty() ? "(not in the campaign)" : app.substr(0, 32);
        out += Row(name, totals.Count(AdEventKind::BannerShown),
                   totals.Count(AdEventKind::Impression), totals.Clicks());
        banners += totals.Count(AdEventKind::BannerShown);
        fullScreen += totals.Count(AdEventKind::Impression);
        clicks += totals.Clicks();
    }
    out += Row("total", banners, fullScreen, clicks);
    out += "\ninstall checks: " + std::to_string(checks) + "\n";
    for (const auto& [app, totals] : report) {
        // Checks with an empty app are in the total above but get no line here, so the lines may
        // add up to less.
        if (!app.empty() && totals.Count(AdEventKind::InstallCheck) > 0) {
            out += "  " + app + ": " + std::to_string(totals.Count(AdEventKind::InstallCheck)) +
                   " from " +
                   std::to_string(
                       totals.devices[static_cast<std::size_t>(AdEventKind::InstallCheck)]) +
                   " devices\n";
        }
    }
    return out;
}

}  // namespace adserver
