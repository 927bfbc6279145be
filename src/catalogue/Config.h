// Config: the built-in catalogue of games by kind, and the app's fixed settings.
//
// Init builds the catalogue once at start-up; afterwards it is read-only. ListByType hands
// out the kind's own list (shared, never copied), so every reader sees the same records.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/DataRecod.h"
#include "catalogue/GameType.h"
#include "engine/platform/SystemLanguage.h"

class Config {
public:
    // The reference width of the interface; screen adaptation derives the root's height from it.
    static constexpr int WIDTH_SIZE = 640;
    // The interface languages the app accepts, by their system-language names. The first is
    // the fallback at start-up.
    static const std::vector<std::string> allowedLanguages;

    static constexpr const char* BUNDLE_ID_ANDROID = "com.fernlake.merrylarks";
    static constexpr const char* BUNDLE_ID_IOS = "com.tallowsoft.merrylarks";
    // Addresses of the product's web site and of its social-network page.
    static std::string WEB_SITE_URL;
    static std::string SOCIAL_PAGE_URL;

    // The catalogue object; nullptr until Init.
    static Config* instance();

    // Creates the catalogue if needed and adds the built-in games, kind by kind, in order.
    // It does not clear earlier content: call it once per run.
    static void Init();
    // The kind's own list; for a kind with no games (None, Favorite), a new empty list.
    static std::shared_ptr<const DataRecodList> ListByType(GameType gameType);
    // Sets the interface language when it is one of allowedLanguages; false otherwise.
    static bool SetLanguage(engine::SystemLanguage language);
    static bool IsAllowedLanguage(const std::string& name);

    void Add(GameType gameType, DataRecodPtr dataRecod);

    // Created on the first Add.
    std::optional<std::map<GameType, std::shared_ptr<DataRecodList>>> data;
};
