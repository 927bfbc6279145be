// The CSV reader over any bytes: row by row it reads what ReadAll reads, and it never makes
// text out of nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "toolkit/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    toolkit::CsvReader reader(text);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> cells;
    std::size_t lastLine = 0;
    std::size_t bytes = 0;
    while (reader.ReadRow(cells)) {
        if (reader.RowLine() < lastLine) {
            fuzz::Fail("row lines went backwards");
        }
        lastLine = reader.RowLine();
        for (const std::string& cell : cells) {
            bytes += cell.size();
        }
        rows.push_back(cells);
    }
    if (!cells.empty()) {
        fuzz::Fail("the end of the input left cells behind");
    }
    // Quotes and line ends only ever shrink: every cell byte comes from an input byte.
    if (bytes > size) {
        fuzz::Fail("cells hold more bytes than the input");
    }
    if (toolkit::CsvReader::ReadAll(text) != rows) {
        fuzz::Fail("ReadAll differs from reading row by row");
    }
    return 0;
}
