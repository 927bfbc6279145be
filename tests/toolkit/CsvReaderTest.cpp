/*
 * Feeds CSV text to the reader and compares the cells that come out. A table of short inputs goes
 * through ReadAll, which returns every row at once. The other tests pull rows one at a time with
 * ReadRow, which refills the caller's vector and returns false with an empty one at the end, and
 * then ask the reader about the row's line or a quote left open.
 */
#include "toolkit/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using toolkit::CsvReader;
using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReaderTest, ReadsRowsAndCells) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // Text holding a NUL is built with an explicit length, since a std::string made from a bare
    // literal stops at the first NUL.
    const Case cases[] = {
        {"empty input", "", {}},
        {"header only", "LanguageEnglish,English", {{"LanguageEnglish", "English"}}},
        {"LF with a final line end", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"CRLF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"byte-order mark", "\xEF\xBB\xBFkey,text\n", {{"key", "text"}}},
        {"empty line and trailing comma", "a,\n\nb", {{"a", ""}, {""}, {"b"}}},
        {"ragged rows", "a,b,c\nd\ne,f", {{"a", "b", "c"}, {"d"}, {"e", "f"}}},
        {"quoted comma and doubled quote",
         "k,\"one, \"\"two\"\"\",x",
         {{"k", "one, \"two\"", "x"}}},
        {"line breaks inside quotes come out as LF",
         "k,\"a\r\nb\rc\nd\"\nnext,1",
         {{"k", "a\nb\nc\nd"}, {"next", "1"}}},
        {"empty quoted cell", "\"\",\"\"", {{"", ""}}},
        {"quote inside an unquoted cell", "say ab\"c,d", {{"say ab\"c", "d"}}},
        {"text after a closing quote is kept", "\"ab\"cd,e", {{"abcd", "e"}}},
        {"backslash n stays two characters", "k,a\\nb", {{"k", "a\\nb"}}},
        {"invalid UTF-8 passes through",
         "k,\xff\xfe\xc3,\xe2\x82",
         {{"k", "\xff\xfe\xc3", "\xe2\x82"}}},
        {"NUL bytes pass through", std::string("k,a\0b", 5), {{"k", std::string("a\0b", 3)}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvReader::ReadAll(c.text), c.rows) << c.name;
    }
}

TEST(CsvReaderTest, AnUnclosedQuoteTakesTheRestAndSaysSo) {
    // The quote before "open" has no partner, so the line break, the comma and the final LF all
    // become part of the second cell.
    CsvReader reader("k,\"open\nnext,row\n");
    std::vector<std::string> row;
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(row, (std::vector<std::string>{"k", "open\nnext,row\n"}));
    EXPECT_TRUE(reader.UnclosedQuote());
    EXPECT_FALSE(reader.ReadRow(row));
    EXPECT_TRUE(row.empty());

    // Read to the end before asking, so the answer covers the whole text.
    CsvReader closed("k,\"fine\"\n");
    while (closed.ReadRow(row)) {
    }
    EXPECT_FALSE(closed.UnclosedQuote());
}

TEST(CsvReaderTest, RowLinesCountBreaksInsideQuotes) {
    CsvReader reader("h,1\r\nk,\"two\nlines\"\n\nlast");
    std::vector<std::string> row;
    std::vector<std::size_t> lines;
    while (reader.ReadRow(row)) {
        lines.push_back(reader.RowLine());
    }
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 4, 5}));
}

// A cell of a million line breaks and a million doubled quotes: one pass, no recursion, and the
// cell comes out whole.
TEST(CsvReaderTest, HugeQuotedCellsStayWhole) {
    const std::size_t n = 1'000'000;
    std::string text = "k,\"";
    for (std::size_t i = 0; i < n; ++i) {
        // Each turn adds a doubled quote and an LF, which read back as two characters, hence the 2
        // * n below.
        text += "\"\"\n";
    }
    text += "\",end\n";
    CsvReader reader(text);
    std::vector<std::string> row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[1].size(), 2 * n);
    EXPECT_EQ(row[1].substr(0, 4), "\"\n\"\n");
    EXPECT_EQ(row[2], "end");
    EXPECT_FALSE(reader.ReadRow(row));
}
