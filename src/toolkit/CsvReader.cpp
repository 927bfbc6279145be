/*
 * Splits CSV text into rows of cells with one position that moves forward through the text.
 * ReadRow calls ReadCell until a cell reports no comma after it; ReadCell passes a leading quote
 * to ReadQuoted and then reads on to the next separator. They share pos_, and line ends are
 * stepped over in one place, which keeps the line count right inside quotes too.
 */
#include "toolkit/CsvReader.h"

#include <utility>

namespace toolkit {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Which bytes stop a scan. A table look-up per byte: string_view::find_first_of asks memchr
// about the stop set once for every byte of the text, which was most of a big table's parse.
struct StopSet {
    bool stops[256] = {};
    constexpr StopSet(std::string_view set) {
        for (const char c : set) {
            stops[static_cast<unsigned char>(c)] = true;
        }
    }
};

constexpr StopSet kCellEnd(",\r\n");
constexpr StopSet kQuotedStop("\"\r\n");

std::size_t FindStop(std::string_view text, std::size_t from, const StopSet& set) {
    const char* const data = text.data();
    for (std::size_t i = from; i < text.size(); ++i) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        if (set.stops[static_cast<unsigned char>(data[i])]) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Being thread_local, each thread has its own count and no locking is needed.
thread_local std::size_t rowsRead = 0;

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) {
        pos_ = kByteOrderMark.size();
    }
}

bool CsvReader::ReadRow(std::vector<std::string>& cells) {
    if (pos_ >= text_.size()) {
        cells.clear();
        return false;
    }
    rowLine_ = line_;
    std::size_t count = 0;
    bool more = true;
    while (more) {
        if (count == cells.size()) {
            cells.emplace_back();
        } else {
            cells[count].clear();
        }
        more = ReadCell(cells[count]);
        ++count;
    }
    // Drops cells left over from a longer previous row.
    cells.resize(count);
    ++rowsRead;
    return true;
}

bool CsvReader::ReadCell(std::string& cell) {
    // pos_ may equal the size here: the input "a," ends after its comma, and this call then gives
    // a second, empty cell.
    if (pos_ < text_.size() && text_[pos_] == '"') {
        // False means that the closing quote was missing and the input is used up, so the row ends
        // as well.
        if (!ReadQuoted(cell)) {
            return false;
        }
    }
    // An unquoted cell, or what follows a closing quote: literal up to the next separator.
    const std::size_t end = FindStop(text_, pos_, kCellEnd);
    if (end == std::string_view::npos) {
        cell.append(text_.substr(pos_));
        pos_ = text_.size();
        return false;
    }
    cell.append(text_.substr(pos_, end - pos_));
    pos_ = end;
    if (text_[end] == ',') {
        ++pos_;
        return true;
    }
    SkipLineEnd();
    return false;
}

bool CsvReader::ReadQuoted(std::string& cell) {
    ++pos_;  // the opening quote
    for (;;) {
        const std::size_t stop = FindStop(text_, pos_, kQuotedStop);
        if (stop == std::string_view::npos) {
            cell.append(text_.substr(pos_));
            pos_ = text_.size();
            unclosedQuote_ = true;
            return false;
        }
        cell.append(text_.substr(pos_, stop - pos_));
        pos_ = stop;
        if (text_[stop] != '"') {
            cell += '\n';
            SkipLineEnd();
            continue;
        }
        // Two quotes in a row stand for one, so "a""b" gives a"b. A single quote closes the field,
        // and ReadCell takes over behind it.
        if (stop + 1 < text_.size() && text_[stop + 1] == '"') {
            cell += '"';
            pos_ = stop + 2;
            continue;
        }
        pos_ = stop + 1;
        return true;
    }
}

void CsvReader::SkipLineEnd() {
    if (text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
    } else {
        ++pos_;
    }
    ++line_;
}

std::size_t CsvReader::RowsReadOnThisThread() {
    return rowsRead;
}

std::vector<std::vector<std::string>> CsvReader::ReadAll(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    CsvReader reader(text);
    std::vector<std::string> row;
    while (reader.ReadRow(row)) {
        // The move leaves `row` valid but with unspecified contents, which ReadRow copes with by
        // clearing or adding cells as it goes.
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace toolkit
