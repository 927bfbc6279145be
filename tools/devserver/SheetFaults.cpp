#include "devserver/SheetFaults.h"

#include <array>
#include <chrono>
#include <random>

namespace devserver {
namespace {

// How often each fault comes, out of the sum: whole and slow tables come often enough that
// the app's texts do change now and then.
struct Weighted {
    const char* name;
    int weight;
};
constexpr std::array kFaults{
    Weighted{"whole", 6},      Weighted{"slow", 4},          Weighted{"status", 3},
    Weighted{"truncated", 3},  Weighted{"garbage", 2},       Weighted{"empty", 2},
    Weighted{"sign-in", 2},    Weighted{"redirect-loop", 1}, Weighted{"oversize", 1},
    Weighted{"huge-cell", 2},  Weighted{"wide", 2},          Weighted{"unclosed-quote", 2},
    Weighted{"ragged", 2},     Weighted{"no-russian", 2},    Weighted{"keys-only", 2},
    Weighted{"markup", 4},     Weighted{"many-rows", 2},     Weighted{"bom", 1},
    Weighted{"duplicates", 2},
};

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

using Rows = std::vector<std::vector<std::string>>;

// The table's rows and cells (quotes as CSV has them); enough for the project's own tables.
Rows Split(const std::string& text) {
    Rows rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& cell = rows.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else if (c != '\r') {
            cell += c;
        }
    }
    if (rows.back().size() == 1 && rows.back().front().empty()) {
        rows.pop_back();
    }
    return rows;
}

std::string Join(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j > 0) {
                out += ',';
            }
            const std::string& cell = row[j];
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char c : cell) {
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

// Texts that are hard on a label: markup that is half there, bytes that are no UTF-8, a NUL,
// right-to-left marks, a word with no place to break, format holes, lines in a cell.
constexpr std::array kHostileTexts{
    "[ff0000]red[-] and [00ff00aa]green",
    "[",
    "[zzzzzz]not a colour[-][-][-]",
    "cut \xe2\x82 in the middle \xff\xfe",
    "\xc0\xaf overlong slash",
    "\xe2\x80\x8f\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe2\x80\xae reversed",
    "Supercalifragilisticexpialidocious-Supercalifragilisticexpialidocious-"
    "Supercalifragilisticexpialidocious-Supercalifragilisticexpialidocious",
    "{0} {1} %s %n %d {{}}",
    "first line\nsecond line\r\nthird line",
    "",
    "    ",
    "\xf0\x9f\x98\x80\xf0\x9f\x8e\x89 emoji",
};

std::string HtmlPage(const std::string& title) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body><h1>" + title +
           "</h1><p>Please try again later.</p></body></html>";
}

}  // namespace

const std::vector<std::string>& SheetFaults::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Weighted& fault : kFaults) {
            out.emplace_back(fault.name);
        }
        return out;
    }();
    return names;
}

SheetFaults::Choice SheetFaults::For(const std::string& tabId, std::uint64_t count,
                                     const std::string& text) const {
    std::uint64_t tab = 14695981039346656037ull;  // FNV-1a of the tab id
    for (const char c : tabId) {
        tab = (tab ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    const std::uint64_t random = Mix(Mix(seed_ ^ tab) + count);
    int total = 0;
    for (const Weighted& fault : kFaults) {
        total += fault.weight;
    }
    int pick = static_cast<int>(random % static_cast<std::uint64_t>(total));
    for (const Weighted& fault : kFaults) {
        if (pick < fault.weight) {
            return {fault.name, Make(fault.name, text, Mix(random))};
        }
        pick -= fault.weight;
    }
    return {"whole", Make("whole", text, random)};
}

SheetServer::Reply SheetFaults::Make(const std::string& name, const std::string& text,
                                     std::uint64_t random) {
    std::mt19937_64 draw(random);
    const auto upTo = [&draw](std::size_t count) {
        return static_cast<std::size_t>(draw() % count);
    };
    SheetServer::Reply reply;
    reply.body = text;
    if (name == "slow") {
        // Within the app's time limits: a fifth of a second to a second and a half.
        constexpr std::size_t kPieces = 16;
        reply.pieceBytes = text.size() / kPieces + 1;
        reply.pieceInterval = std::chrono::milliseconds(12 + upTo(80));
    } else if (name == "status") {
        constexpr std::array kStatuses{500, 502, 503, 404, 403, 429};
        reply.status = kStatuses[upTo(kStatuses.size())];
        reply.body = HtmlPage("Error " + std::to_string(reply.status));
        reply.contentType = "text/html; charset=utf-8";
    } else if (name == "truncated") {
        reply.truncate = true;
    } else if (name == "garbage") {
        reply.body.resize(1 + upTo(64 * 1024));
        for (char& c : reply.body) {
            c = static_cast<char>(draw());
        }
    } else if (name == "empty") {
        reply.body.clear();
    } else if (name == "sign-in") {
        reply.body = HtmlPage("Sign in") + "<form><input name=\"Email\"></form>";
        reply.contentType = "text/html; charset=utf-8";
    } else if (name == "redirect-loop") {
        reply.status = 302;
        reply.redirectTo = "(itself)";  // the server answers with the request's own address
    } else if (name == "oversize") {
        // Past the app's body limit, in rows that look like a table's.
        const std::string row = "\"Key\",\"English\",\"Latvian\",\"Russian\"\n";
        reply.body = text;
        reply.body.reserve(17u << 20);
        while (reply.body.size() < (17u << 20)) {
            reply.body += row;
        }
    } else if (name == "bom") {
        reply.body = "\xef\xbb\xbf" + text;
    } else if (name != "whole") {
        Rows rows = Split(text);
        if (rows.size() < 2) {
            return reply;
        }
        const std::size_t width = rows.front().size();
        if (name == "huge-cell") {
            rows[1 + upTo(rows.size() - 1)][1] = std::string(100 * 1024 + upTo(50000), 'W');
        } else if (name == "wide") {
            const std::size_t extra = 2000 + upTo(3000);
            for (std::size_t j = 0; j < extra; ++j) {
                rows.front().push_back("Language" + std::to_string(j));
            }
            for (std::size_t r = 1; r < rows.size(); ++r) {
                rows[r].resize(rows.front().size());
            }
        } else if (name == "ragged") {
            rows[1 + upTo(rows.size() - 1)].push_back("one too many");
        } else if (name == "no-russian") {
            for (std::size_t j = rows.front().size(); j-- > 1;) {
                if (rows.front()[j].find("Russian") != std::string::npos) {
                    for (auto& row : rows) {
                        if (j < row.size()) {
                            row.erase(row.begin() + static_cast<std::ptrdiff_t>(j));
                        }
                    }
                }
            }
        } else if (name == "keys-only") {
            for (std::size_t r = 1; r < rows.size(); ++r) {
                for (std::size_t j = 1; j < rows[r].size(); ++j) {
                    rows[r][j].clear();
                }
            }
        } else if (name == "markup") {
            for (std::size_t r = 1; r < rows.size(); ++r) {
                for (std::size_t j = 1; j < rows[r].size(); ++j) {
                    if (upTo(3) == 0) {
                        rows[r][j] = kHostileTexts[upTo(kHostileTexts.size())];
                    }
                }
            }
        } else if (name == "many-rows") {
            const std::size_t extra = 20000 + upTo(30000);
            for (std::size_t r = 0; r < extra; ++r) {
                std::vector<std::string> row(width, "Filler " + std::to_string(r));
                row.front() = "Filler" + std::to_string(r);
                rows.push_back(std::move(row));
            }
        } else if (name == "duplicates") {
            const std::size_t count = rows.size();
            for (std::size_t r = 1; r < count; ++r) {
                std::vector<std::string> copy = rows[r];
                for (std::size_t j = 1; j < copy.size(); ++j) {
                    copy[j] = "Again: " + copy[j];
                }
                rows.push_back(std::move(copy));
            }
        }
        reply.body = Join(rows);
        if (name == "unclosed-quote") {
            // A quote opened in the middle of the table that nothing closes.
            const std::size_t at = reply.body.find('\n', reply.body.size() / 2);
            reply.body.insert(at == std::string::npos ? reply.body.size() : at + 1, "\"Open,");
        }
    }
    return reply;
}

}  // namespace devserver
