/*
 * Builds sprite tables from text indexes and shares them through a cache keyed by resource path.
 * Load looks in the cache first, then finds and reads the index and hands it to Parse, which
 * checks it line by line and collects frames for the constructor to store by name. Order matters
 * in an index: a sprite is measured against the image read before it, so one that comes earlier is
 * skipped. A bad line costs just that line, while an index without an image or an accepted sprite
 * yields null.
 */
#include "toolkit/Atlas.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Resources.h"

namespace toolkit {
namespace {

constexpr int kLargestImageSide = 16384;

struct Cache {
    std::map<std::string, std::shared_ptr<Atlas>> atlases;
};

Cache& AtlasCache() {
    static Cache cache;
    return cache;
}

// Swapping in a fresh Cache drops the cache's own references, remembered failures included; an
// Atlas still held elsewhere lives on.
const engine::StaticReset kReset(engine::ResetLayer::Toolkit, "toolkit::Atlas",
                                 [] { AtlasCache() = Cache{}; });

// Takes a whole word as a decimal integer: 24 passes, while 24x, +24 and a number too large for
// int fail. After a failure `out` may still have changed, as 24x stores 24 before the end check.
bool ReadInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

Atlas::Atlas(std::string name, std::shared_ptr<engine::Image> image,
             std::vector<SpriteFrame> frames)
    : name_(std::move(name)), image_(std::move(image)) {
    for (SpriteFrame& frame : frames) {
        // The key is copied before the frame is moved, so the stored frame keeps its name. With
        // duplicate names the last one wins.
        std::string key = frame.name;
        frames_[key] = std::move(frame);
    }
}

std::shared_ptr<Atlas> Atlas::Parse(std::string_view index, const std::string& name,
                                    const std::string& folder) {
    std::istringstream lines{std::string(index)};
    std::string line;
    int number = 0;
    std::shared_ptr<engine::Image> image;
    std::vector<SpriteFrame> frames;
    const auto skip = [&](const std::string& why) {
        engine::Log::Warning("Atlas " + name + ": line " + std::to_string(number) +
                             " skipped: " + why);
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind) || kind.starts_with('#')) {
            continue;
        }
        if (kind == "image") {
            std::string file;
            int width = 0;
            int height = 0;
            // An absolute file name would replace the folder when the two are joined, and ".."
            // could step out of it, so both are refused.
            if (!(in >> file) || !ReadInt(in, width) || !ReadInt(in, height) || width <= 0 ||
                height <= 0 || width > kLargestImageSide || height > kLargestImageSide ||
                file.find("..") != std::string::npos || file.starts_with('/')) {
                skip("expected: image <file> <width> <height>");
                continue;
            }
            // The sprites before it were measured against the first picture.
            if (image) {
                skip("an atlas has one image");
                continue;
            }
            image = engine::Image::FromFile(std::filesystem::path(folder) / file, width, height);
        } else if (kind == "sprite") {
            SpriteFrame frame;
            if (!(in >> frame.name) || !ReadInt(in, frame.x) || !ReadInt(in, frame.y) ||
                !ReadInt(in, frame.width) || !ReadInt(in, frame.height)) {
                skip("expected: sprite <name> <x> <y> <width> <height> [borders]");
                continue;
            }
            int borders[4] = {0, 0, 0, 0};
            // Borders may stop early: 24 24 sets left and top and leaves the others 0. The reset
            // is needed because ReadInt can store a number from a word it rejects.
            for (int& border : borders) {
                if (!ReadInt(in, border)) {
                    border = 0;
                    break;
                }
            }
            frame.borderLeft = borders[0];
            frame.borderTop = borders[1];
            frame.borderRight = borders[2];
            frame.borderBottom = borders[3];
            // Compared as differences, so that no large number can overflow a sum.
            const bool inside = image && frame.x >= 0 && frame.y >= 0 && frame.width > 0 &&
                                frame.height > 0 && frame.x <= image->Width() &&
                                frame.y <= image->Height() &&
                                frame.width <= image->Width() - frame.x &&
                                frame.height <= image->Height() - frame.y;
            // In an image 1024 wide, x 1000 with width 128 fails, as 128 is more than 1024 - 1000
            // = 24.
            if (!inside) {
                skip("sprite " + frame.name + " lies outside the image");
                continue;
            }
            // Opposite borders may meet but not overlap: in a width of 96, a left border of 60
            // allows a right one of up to 36.
            const bool bordersInside = frame.borderLeft >= 0 && frame.borderTop >= 0 &&
                                       frame.borderRight >= 0 && frame.borderBottom >= 0 &&
                                       frame.borderLeft <= frame.width &&
                                       frame.borderRight <= frame.width - frame.borderLeft &&
                                       frame.borderTop <= frame.height &&
                                       frame.borderBottom <= frame.height - frame.borderTop;
            if (!bordersInside) {
                skip("sprite " + frame.name + " has borders outside the sprite");
                continue;
            }
            frames.push_back(std::move(frame));
        } else {
            skip("unknown entry " + kind);
        }
    }
    if (!image || frames.empty()) {
        engine::Log::Error("Atlas " + name + " holds no usable sprites");
        return nullptr;
    }
    return std::make_shared<Atlas>(name, image, std::move(frames));
}

std::shared_ptr<Atlas> Atlas::Load(const std::string& path) {
    Cache& cache = AtlasCache();
    if (const auto it = cache.atlases.find(path); it != cache.atlases.end()) {
        return it->second;
    }
    std::shared_ptr<Atlas> atlas;
    const auto file = engine::Resources::FindFile(path, {".atlas"});
    const auto text = file ? engine::Resources::LoadText(path + ".atlas") : std::nullopt;
    if (text) {
        // The picture is looked for in the folder where the index was found.
        atlas = Parse(*text, path, file->parent_path().string());
    } else {
        engine::Log::Error("Atlas: no atlas resource at " + path);
    }
    // Failures are kept too, so that a broken atlas is reported once.
    cache.atlases[path] = atlas;
    return atlas;
}

const SpriteFrame* Atlas::Find(std::string_view sprite) const {
    // The map's transparent comparator allows the search without building a string. The result
    // points into the map, so it must not be used after the atlas is gone.
    const auto it = frames_.find(sprite);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, frame] : frames_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace toolkit
