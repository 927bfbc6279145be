/*
 * Finds the pictures folder by trying sources in order: the environment variable, the
 * user-dirs.dirs file in the configuration folder, then "Pictures" in the home folder. The first
 * source that gives a non-empty path wins. An empty string or path stands for "not found"
 * throughout, so an unset variable and an empty one are treated alike.
 */
#include "app/PicturesFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "$HOME/x" and "${HOME}/x" with the home put in; other text as it stands.
std::string ExpandHome(std::string path, const std::string& home) {
    for (const std::string& token : {std::string("${HOME}"), std::string("$HOME")}) {
        // A prefix test: with the home "/home/u", "$HOME/Pics" becomes "/home/u/Pics", while a
        // token further inside the path stays as it is.
        if (path.rfind(token, 0) == 0) {
            return home + path.substr(token.size());
        }
    }
    return path;
}

}  // namespace

std::filesystem::path PicturesFolderFromUserDirs(const std::string& text,
                                                 const std::filesystem::path& home) {
    std::istringstream lines(text);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        // The key must come first on the line after any indentation, which also leaves out lines
        // commented with a hash.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        // Trailing blanks and a carriage return go first, because the quotes are removed only when
        // the closing one is the last character.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) {
            value.pop_back();
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // An empty value does not end the search; a later line may still name a folder.
        if (!value.empty()) {
            return ExpandHome(value, home.string());
        }
    }
    return {};
}

std::filesystem::path UserPicturesFolder() {
    const std::string home = Environment("HOME");
    if (const std::string set = Environment("XDG_PICTURES_DIR"); !set.empty()) {
        return ExpandHome(set, home);
    }
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    if (!config.empty()) {
        // A file that cannot be opened leaves the text empty, which finds nothing and falls
        // through to the default below.
        std::ifstream in(std::filesystem::path(config) / "user-dirs.dirs");
        std::ostringstream text;
        text << in.rdbuf();
        if (std::filesystem::path found = PicturesFolderFromUserDirs(text.str(), home);
            !found.empty()) {
            return found;
        }
    }
    return home.empty() ? std::filesystem::path() : std::filesystem::path(home) / "Pictures";
}
