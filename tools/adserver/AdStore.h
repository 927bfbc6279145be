// AdStore: where the server records what the app tells it, one row an event, and reads the
// totals back for --report. Record returns only once the row is stored, so a reply means a
// count. Implementations are safe to use from the server's threads at once, and share one
// schema:
//
//     ad_events(id, at, kind, app, ad_id, spot_id, requester, device_id, google_id, language)
//
// `at` is seconds since 1970 (UTC); `kind` one of the names of AdEventKind; `app` the advertised
// app's package ("" when the ad is not in the campaign); `requester` the app that asked ("bid").
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace adserver {

enum class AdEventKind {
    InstallCheck,  // the app started ("installcheck"): `requester` runs on `device_id`
    BannerShown,   // a banner was handed out (the app shows its banner once it has it)
    Impression,    // a full-screen ad was shown ("impressieok")
    Click,         // a full-screen ad was tapped ("clicked")
    BannerClick,   // a banner was tapped (its link was asked for)
};
inline constexpr std::size_t kAdEventKinds = 5;

std::string_view KindName(AdEventKind kind);

struct AdEvent {
    AdEventKind kind = AdEventKind::Impression;
    std::string app;
    std::string adId;
    std::string spotId;
    std::string requester;
    std::string deviceId;
    std::string googleId;
    std::string language;
    std::int64_t at = 0;
};

struct AdTotals {
    std::array<std::int64_t, kAdEventKinds> events{};   // by AdEventKind
    std::array<std::int64_t, kAdEventKinds> devices{};  // distinct device ids, by kind

    std::int64_t Count(AdEventKind kind) const { return events[static_cast<std::size_t>(kind)]; }
    std::int64_t Impressions() const;
    std::int64_t Clicks() const;
};

// Totals by app ("" for ads not in the campaign and for install checks of other apps).
using AdReport = std::map<std::string, AdTotals>;

class AdStore {
public:
    virtual ~AdStore() = default;
    // False, with `error` set, when the row could not be stored.
    virtual bool Record(const AdEvent& event, std::string& error) = 0;
    virtual bool Report(AdReport& report, std::string& error) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file path.
// The schema is made when missing. Null, with `error` set, when the database cannot be used.
std::unique_ptr<AdStore> OpenAdStore(const std::string& database, std::string& error);

// The database named for a log line: a PostgreSQL password (in the address or as a
// "password=" parameter) becomes "***".
std::string MaskPassword(const std::string& database);

}  // namespace adserver
