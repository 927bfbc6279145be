// The file system as the app reaches it: bounded reads, whole-or-nothing replacement.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/Files.h"
#include "support/TempFolder.h"

using engine::Files;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the bytes can be read back on the
// next line. Binary mode keeps line ends as they are given.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

TEST(FilesTest, ReadsAreBoundedAndSayWhyTheyFail) {
    testing_support::TempFolder folder;
    Write(folder.Path() / "ten", "0123456789");
    Write(folder.Path() / "empty", "");
    fs::create_directory(folder.Path() / "a-folder");
    struct Case {
        const char* file;
        std::size_t limit;
        std::optional<std::string> bytes;
        const char* why;
    };
    // The limit is inclusive: ten bytes pass a limit of 10, and a limit of 9 refuses the file
    // rather than cutting it. An empty file is a success with an empty string, which is not the
    // same as nullopt.
    for (const Case& c :
         {Case{"ten", 10, "0123456789", ""}, Case{"ten", 9, std::nullopt, "too large"},
          Case{"empty", 0, "", ""}, Case{"missing", 100, std::nullopt, "no such file"},
          Case{"a-folder", 100, std::nullopt, "not a file"}}) {
        SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.limit));
        // Fresh for each case, so a successful read is also shown to leave it empty.
        std::string why;
        EXPECT_EQ(Files::Read(folder.Path() / c.file, c.limit, &why), c.bytes);
        EXPECT_EQ(why, c.why);
    }
}

TEST(FilesTest, ReplacingWritesTheWholeFileOrLeavesTheOldOne) {
    testing_support::TempFolder folder;
    const fs::path file = folder.Path() / "deep" / "er" / "table.csv";
    EXPECT_FALSE(Files::Replace(file, "first")) << "no folder, no file";
    // Makes both missing levels, "deep" and "er", in one call. Replace makes none itself, as the
    // line before shows.
    ASSERT_TRUE(Files::MakeFolder(file.parent_path()));
    ASSERT_TRUE(Files::Replace(file, "first"));
    // The second text is longer and goes over an existing file, so this covers replacing as well
    // as creating.
    ASSERT_TRUE(Files::Replace(file, "second, longer"));
    EXPECT_EQ(Files::Read(file, 100), "second, longer");
    EXPECT_FALSE(fs::exists(file.string() + ".partial")) << "nothing left beside it";

    // Where the file cannot go (its folder is a file), nothing changes and nothing is left.
    Write(folder.Path() / "plain", "keep");
    std::string why;
    EXPECT_FALSE(Files::Replace(folder.Path() / "plain" / "inside", "x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Files::Read(folder.Path() / "plain", 100), "keep");
}

TEST(FilesTest, AppendingAddsAtTheEnd) {
    testing_support::TempFolder folder;
    const fs::path file = folder.Path() / "events.jsonl";
    // The file does not exist yet: Append creates it, but not a missing folder, as the last check
    // shows.
    ASSERT_TRUE(Files::Append(file, "one\n"));
    ASSERT_TRUE(Files::Append(file, "two\n"));
    EXPECT_EQ(Files::Read(file, 100), "one\ntwo\n");
    EXPECT_FALSE(Files::Append(folder.Path() / "no-folder" / "x", "y"));
}
