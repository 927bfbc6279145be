// Read-along timings over any cue file and any text: the input's first piece (up to a NUL
// byte) is the cue file, the second the game's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/ReadAlong.h"
#include "engine/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Pieces gives at least one piece, even for empty input, so pieces[0] is there without a test;
    // pieces after the second are not read.
    const std::vector<std::string_view> pieces = fuzz::Pieces(fuzz::Text(data, size));
    const std::vector<ReadAlong::Cue> cues = ReadAlong::ParseCues(std::string(pieces[0]));
    // Two cues may share a time; only a step back is a finding.
    for (std::size_t i = 1; i < cues.size(); ++i) {
        if (cues[i].seconds < cues[i - 1].seconds) {
            fuzz::Fail("cues out of time order");
        }
    }
    for (const ReadAlong::Cue& cue : cues) {
        if (cue.seconds < 0 || cue.offset < 0) {
            fuzz::Fail("a cue before the start");
        }
    }

    const std::u32string text = engine::DecodeUtf8(pieces.size() > 1 ? pieces[1] : "");
    const std::vector<int> starts = ReadAlong::SentenceStarts(text);
    // Starts index the decoded characters, not the UTF-8 bytes, and must strictly rise; a text
    // with no characters may have none.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] < 0 || static_cast<std::size_t>(starts[i]) >= text.size() ||
            (i > 0 && starts[i] <= starts[i - 1])) {
            fuzz::Fail("sentence starts out of order or outside the text");
        }
    }
    ReadAlong::CuesFitText(cues, text);
    // Each cue runs up to the next one's offset and the last to the end of the text: offsets 0 and
    // 5 in 9 characters give {0, 5} and {5, 9}. The CuesFitText answer is not used, so Highlight
    // also meets ranges that are reversed or past the end. The cap of 64 bounds the work for one
    // input.
    for (std::size_t i = 0; i < cues.size() && i < 64; ++i) {
        const int end = i + 1 < cues.size() ? cues[i + 1].offset : static_cast<int>(text.size());
        ReadAlong::Highlight(text, {cues[i].offset, end});
    }
    return 0;
}
