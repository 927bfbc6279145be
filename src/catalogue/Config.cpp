/*
 * Turns a fixed table of games into shared records grouped by kind, and hands those groups out by
 * kind. Init must run first: until then instance() is null and ListByType gives empty lists.
 * Separately from the catalogue, it checks a language against the accepted names before passing it
 * to the localization table.
 */
#include "catalogue/Config.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/ResetRegistry.h"
#include "toolkit/LocalizationTable.h"

namespace {

// Owns the catalogue; instance() lends out a bare pointer that a reset leaves dangling, so it
// shouldn't be kept across one.
std::unique_ptr<Config> theInstance;

// After a reset Init can build a fresh catalogue. Lists already handed out survive through their
// shared pointers, but their records differ in identity from the new ones.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "Config",
                                 [] { theInstance.reset(); });

// The id views point into string literals, so they stay valid for the whole program.
struct CatalogueEntry {
    GameType type;
    std::string_view id;
};

// The games in the order the menus show them; a game's position within its kind is its index.
constexpr std::array<CatalogueEntry, 38> kCatalogue = {{
    {GameType::Gumption, "GameForDating"},
    {GameType::Gumption, "GuessWhatWeSee"},
    {GameType::Gumption, "WhatIsMyEssence"},
    {GameType::Gumption, "PlayingWithLetters"},
    {GameType::Gumption, "QuestionableWord"},
    {GameType::Gumption, "TheSilentGame"},
    {GameType::Gumption, "DiscoverTheLies"},
    {GameType::Gumption, "LooksLikeIt"},
    {GameType::Gumption, "HowMuchWas"},
    {GameType::Gumption, "ShoppingCart"},
    {GameType::Gumption, "WhereIsTheError"},
    {GameType::Gumption, "GuessSourceOfSound"},
    {GameType::Imagination, "MunchausenStory"},
    {GameType::Imagination, "NewsAnnouncer"},
    {GameType::Imagination, "ConvincingPerformance"},
    {GameType::Imagination, "QuickVerseSongStory"},
    {GameType::Imagination, "HimselfWroteStories"},
    {GameType::Imagination, "GameQuestions"},
    {GameType::Imagination, "GettingToKnowEachOther"},
    {GameType::Imagination, "WhatIsMyDream"},
    {GameType::Imagination, "WhatIf"},
    {GameType::Imagination, "SpontaneousTheater"},
    {GameType::Imagination, "GuessTheFuture"},
    {GameType::Imagination, "RaceOfTheColors"},
    {GameType::Education, "WhereHeLives"},
    {GameType::Education, "EducationCities"},
    {GameType::Education, "AnimalsSmallAnimals"},
    {GameType::Education, "TheWordOnTheSpecialCharacter"},
    {GameType::Education, "GuessTheSong"},
    {GameType::Education, "RiddleWords"},
    {GameType::Education, "TheLongestWord"},
    {GameType::Education, "SpecialLetter"},
    {GameType::Education, "AlphabetStory"},
    {GameType::Education, "AnswerWithMyLetter"},
    {GameType::Education, "NatureFriend"},
    {GameType::Education, "StoryOfSecondWord"},
    {GameType::Education, "AlphabetAroundUs"},
    {GameType::Education, "QuestionsForDevelopment"},
}};

}  // namespace

const std::vector<std::string> Config::allowedLanguages = {"Latvian", "Russian", "English"};
std::string Config::WEB_SITE_URL = "https://www.fernlake.com/merrylarks";
std::string Config::SOCIAL_PAGE_URL = "https://social.fernlake.com/merrylarks";

Config* Config::instance() {
    return theInstance.get();
}

void Config::Init() {
    if (!theInstance) {
        theInstance = std::make_unique<Config>();
    }
    // Add appends, so table order becomes list order within each kind: WhereHeLives is entry 24 of
    // the table, counting from 0, but index 0 of the Education list. Moving a row changes the
    // indices after it in that kind.
    for (const CatalogueEntry& entry : kCatalogue) {
        theInstance->Add(entry.type, std::make_shared<DataRecod>(std::string(entry.id), false));
    }
}

void Config::Add(GameType gameType, DataRecodPtr dataRecod) {
    if (!data) {
        data.emplace();
    }
    // operator[] creates a null list for a kind not seen before, which the check below replaces
    // with an empty one.
    auto& list = (*data)[gameType];
    if (!list) {
        list = std::make_shared<DataRecodList>();
    }
    list->push_back(std::move(dataRecod));
}

// Never returns null, so callers can iterate without a check. It uses find rather than operator[],
// so asking for a kind without games doesn't add an entry to the map.
std::shared_ptr<const DataRecodList> Config::ListByType(GameType gameType) {
    if (theInstance && theInstance->data) {
        const auto it = theInstance->data->find(gameType);
        if (it != theInstance->data->end()) {
            return it->second;
        }
    }
    return std::make_shared<DataRecodList>();
}

// An exact, case-sensitive match: "english" is refused.
bool Config::IsAllowedLanguage(const std::string& name) {
    return std::find(allowedLanguages.begin(), allowedLanguages.end(), name) !=
           allowedLanguages.end();
}

// A language outside the list leaves the localization table as it was.
bool Config::SetLanguage(engine::SystemLanguage language) {
    const std::string name(engine::SystemLanguageName(language));
    if (!IsAllowedLanguage(name)) {
        return false;
    }
    toolkit::LocalizationTable::SetLanguage(name);
    return true;
}
