#include "adserver/AdStore.h"

#include "adserver/PostgresAdStore.h"
#include "adserver/SqliteAdStore.h"

namespace adserver {
namespace {

bool IsPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

}  // namespace

std::string_view KindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::InstallCheck:
            return "install_check";
        case AdEventKind::BannerShown:
            return "banner_shown";
        case AdEventKind::Impression:
            return "impression";
        case AdEventKind::Click:
            return "click";
        case AdEventKind::BannerClick:
            return "banner_click";
    }
    return "unknown";
}

std::int64_t AdTotals::Impressions() const {
    return Count(AdEventKind::BannerShown) + Count(AdEventKind::Impression);
}

std::int64_t AdTotals::Clicks() const {
    return Count(AdEventKind::Click) + Count(AdEventKind::BannerClick);
}

std::unique_ptr<AdStore> OpenAdStore(const std::string& database, std::string& error) {
    if (IsPostgres(database)) {
        return PostgresAdStore::Open(database, error);
    }
    return SqliteAdStore::Open(database, error);
}

std::string MaskPassword(const std::string& database) {
    std::string masked = database;
    if (IsPostgres(masked)) {
        // postgresql://user:secret@host/...: the secret runs from the first ":" after the
        // scheme to the last "@" of the authority.
        const std::size_t authority = masked.find("://") + 3;
        std::size_t end = masked.find_first_of("/?#", authority);
        if (end == std::string::npos) {
            end = masked.size();
        }
        const std::size_t at = masked.rfind('@', end);
        if (at != std::string::npos && at >= authority) {
            const std::size_t colon = masked.find(':', authority);
            if (colon != std::string::npos && colon < at) {
                masked.replace(colon + 1, at - colon - 1, "***");
            }
        }
    }
    // A "password=" parameter, in a query or a key=value connection text.
    for (std::size_t at = masked.find("password="); at != std::string::npos;
         at = masked.find("password=", at + 1)) {
        const bool starts =
            at == 0 || masked[at - 1] == '?' || masked[at - 1] == '&' || masked[at - 1] == ' ';
        if (!starts) {
            continue;
        }
        const std::size_t value = at + 9;
        std::size_t end = masked.find_first_of("& ", value);
        if (end == std::string::npos) {
            end = masked.size();
        }
        masked.replace(value, end - value, "***");
    }
    return masked;
}

}  // namespace adserver
