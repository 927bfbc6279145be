// CsvReader: reads comma-separated text row by row.
//
// What it accepts, since tables come from spreadsheet exports and hand edits alike:
// - A leading UTF-8 byte-order mark is skipped.
// - Rows end at LF, CRLF or a lone CR; the last row needs no line end. An empty line is a row
//   of one empty cell; empty input has no rows.
// - A field that starts with a double quote runs to the matching quote and may hold commas
//   and line breaks; a doubled quote inside stands for one quote. Line breaks inside quotes
//   come out as LF whatever the file used. Text between a closing quote and the next comma is
//   kept as it stands ("ab"cd gives abcd). A quote that is never closed takes the rest of the
//   input into its field, and UnclosedQuote() says so, so the caller can warn.
// - A quote inside an unquoted field is an ordinary character.
// - Rows may have any number of cells; the reader never pads or cuts them.
// - Bytes are passed through untouched: text that is not valid UTF-8 comes out exactly as it
//   went in (the label's decoder shows such bytes as U+FFFD), so reading never loses data.
//
// The reader works in one forward pass without recursion and keeps no more than the row it is
// building, so a document of any size parses in linear time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class CsvReader {
public:
    // `text` must outlive the reader.
    explicit CsvReader(std::string_view text);

    // Reads the next row into `cells` (replacing what it held, reusing its storage). False at
    // the end of the input, with `cells` left empty.
    bool ReadRow(std::vector<std::string>& cells);

    // The line on which the row last read began, from 1.
    std::size_t RowLine() const { return rowLine_; }
    // True once a quoted field ran to the end of the input without its closing quote.
    bool UnclosedQuote() const { return unclosedQuote_; }

    // Rows read on the calling thread since it began; tables of megabytes are read off the
    // main thread, and this shows that none is read on it.
    static std::size_t RowsReadOnThisThread();

    // Every row of `text`.
    static std::vector<std::vector<std::string>> ReadAll(std::string_view text);

private:
    // Appends the cell at pos_ to `cell`; true when the row goes on after it.
    bool ReadCell(std::string& cell);
    bool ReadQuoted(std::string& cell);
    // At a line end: steps over it (CRLF as one) and counts the line.
    void SkipLineEnd();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t rowLine_ = 0;
    bool unclosedQuote_ = false;
};

}  // namespace toolkit
