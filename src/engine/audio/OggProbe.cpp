#include "engine/audio/OggProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <ogg/ogg.h>

#include "engine/compat/Memory.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "the bit reader loads words as they lie");

// Last pages are mostly a few kB: the end of the file is looked at in a short tail first. If
// that holds no whole page, the longer one is what libvorbisfile looks through first; it holds
// the longest page there can be (27 + 255 + 255 * 255 bytes).
constexpr std::size_t kShortTailBytes = 8192;
constexpr std::size_t kTailBytes = 65536;
// The headers and the first audio page of a track sit in its first few kB; a file with large
// comments (cover art) gets more, up to a bound past which the probe leaves it to the decoder.
constexpr std::size_t kFirstHeadBytes = 16384;
constexpr std::size_t kMostHeadBytes = std::size_t{4} << 20;
constexpr std::size_t kPageHeader = 27;

bool ReadAt(int fd, std::int64_t at, unsigned char* to, std::size_t bytes) {
    while (bytes > 0) {
        const ssize_t got = pread(fd, to, bytes, static_cast<off_t>(at));
        if (got <= 0) {
            return false;
        }
        to += got;
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

struct Tail {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
};

// Where the page whose capture pattern is at `at` ends, or 0 when its header or body runs past
// the tail's end (which is the file's).
std::size_t PageEnd(const Tail& tail, std::size_t at) {
    const std::size_t segments = tail.bytes[at + 26];
    if (at + kPageHeader + segments > tail.size) {
        return 0;
    }
    std::size_t end = at + kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) {
        end += tail.bytes[at + kPageHeader + i];
    }
    return end <= tail.size ? end : 0;
}

bool IsCapture(const Tail& tail, std::size_t at) {
    return std::memcmp(&tail.bytes[at], "OggS", 4) == 0 && tail.bytes[at + 4] == 0;
}

// The capture patterns of the tail from its end back.
template <class Visit>
void EachCaptureBack(const Tail& tail, Visit visit) {
    const unsigned char* bytes = tail.bytes.get();
    for (std::size_t end = tail.size >= kPageHeader ? tail.size - kPageHeader + 1 : 0; end > 0;) {
        const void* found = memrchr(bytes, 'O', end);
        if (!found) {
            return;
        }
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
        if (IsCapture(tail, at) && !visit(at)) {
            return;
        }
        end = at;
    }
}

// The last capture pattern of the tail decides: it must start a whole page that ends the file
// and closes the stream. A file cut short (an interrupted copy) still decodes up to the cut,
// so the headers alone do not tell. Nothing when the tail has no capture pattern.
std::optional<bool> EndsCleanly(const Tail& tail) {
    std::optional<bool> clean;
    EachCaptureBack(tail, [&](std::size_t at) {
        clean = PageEnd(tail, at) == tail.size && (tail.bytes[at + 5] & 0x04) != 0;
        return false;
    });
    return clean;
}

struct LastPage {
    int serial = 0;
    std::int64_t granule = -1;
};

// The last whole page of the tail whose checksum holds: the last page libvorbisfile finds.
std::optional<LastPage> FindLastPage(Tail& tail) {
    std::optional<LastPage> last;
    EachCaptureBack(tail, [&](std::size_t at) {
        const std::size_t end = PageEnd(tail, at);
        if (end == 0) {
            return true;
        }
        unsigned char* header = &tail.bytes[at];
        const long headerBytes = static_cast<long>(kPageHeader + header[26]);
        ogg_page page{header, headerBytes, header + headerBytes,
                      static_cast<long>(end - at) - headerBytes};
        unsigned char stored[4];
        std::memcpy(stored, header + 22, 4);
        ogg_page_checksum_set(&page);  // writes the checksum it works out over the stored one
        const bool intact = std::memcmp(stored, header + 22, 4) == 0;
        std::memcpy(header + 22, stored, 4);
        if (!intact) {
            return true;
        }
        last = LastPage{ogg_page_serialno(&page), ogg_page_granulepos(&page)};
        return false;
    });
    return last;
}

// Reads a packet's bits as Vorbis packs them: least significant bit first. Past the end it
// reads zeros and is no longer Ok.
class Bits {
public:
    Bits(const unsigned char* data, long bytes)
        : data_(data), bits_(static_cast<std::uint64_t>(std::max(bytes, 0L)) * 8) {}

    std::uint32_t Get(int count) {
        if (bits_ - at_ < static_cast<std::uint64_t>(count)) {
            at_ = bits_;
            ok_ = false;
            return 0;
        }
        const std::uint64_t byte = at_ >> 3;
        const int offset = static_cast<int>(at_ & 7);
        at_ += static_cast<std::uint64_t>(count);
        std::uint64_t window = 0;
        // Eight bytes hold any 32 bits from any offset; near the end only what is there.
        if (byte + 8 <= bits_ >> 3) {
            std::memcpy(&window, data_ + byte, 8);
        } else {
            std::memcpy(&window, data_ + byte, (bits_ >> 3) - byte);
        }
        const std::uint64_t mask = count == 32 ? 0xffffffffu : (std::uint64_t{1} << count) - 1;
        return static_cast<std::uint32_t>((window >> offset) & mask);
    }
    void Skip(std::uint64_t count) {
        if (bits_ - at_ < count) {
            at_ = bits_;
            ok_ = false;
        } else {
            at_ += count;
        }
    }
    bool Ok() const { return ok_; }

    // Reads a codebook's `entries` code lengths (5 bits each, after a used flag each when
    // `sparse`), adding up what they take of the code space: a book holds thousands of them,
    // so they are taken from a word at a time.
    void SumLengths(std::uint32_t entries, bool sparse, std::uint64_t& space, std::uint32_t& used) {
        const auto add = [&](std::uint64_t length) {
            space += std::uint64_t{1} << (31 - length);
            ++used;
        };
        std::uint32_t i = 0;
        while (i < entries && (at_ >> 3) + 8 <= bits_ >> 3) {
            std::uint64_t window = 0;
            std::memcpy(&window, data_ + (at_ >> 3), 8);
            window >>= at_ & 7;
            int left = 56;  // bits of the window that are surely the packet's
            if (!sparse) {
                for (; left >= 5 && i < entries; left -= 5, ++i) {
                    add(window & 31);
                    window >>= 5;
                    at_ += 5;
                }
            } else {
                for (; left >= 6 && i < entries; ++i) {
                    const bool present = (window & 1) != 0;
                    window >>= 1;
                    --left;
                    ++at_;
                    if (present) {
                        add(window & 31);
                        window >>= 5;
                        left -= 5;
                        at_ += 5;
                    }
                }
            }
        }
        for (; i < entries && ok_; ++i) {
            if (!sparse || Get(1)) {
                const std::uint32_t length = Get(5);
                if (ok_) {
                    add(length);
                }
            }
        }
    }

private:
    const unsigned char* data_;
    std::uint64_t bits_;
    std::uint64_t at_ = 0;
    bool ok_ = true;
};

int ILog(std::uint32_t v) {
    int bits = 0;
    for (; v; v >>= 1) {
        ++bits;
    }
    return bits;
}

bool HasSignature(const ogg_packet& packet, unsigned char type) {
    return packet.bytes >= 7 && packet.packet[0] == type &&
           std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

struct Identification {
    int channels = 0;
    int rate = 0;
    int shortBlock = 0;
    int longBlock = 0;
};

bool ReadIdentification(const ogg_packet& packet, Identification& id) {
    if (!HasSignature(packet, 1)) {
        return false;
    }
    Bits bits(packet.packet + 7, packet.bytes - 7);
    const std::uint32_t version = bits.Get(32);
    id.channels = static_cast<int>(bits.Get(8));
    const std::uint32_t rate = bits.Get(32);
    bits.Skip(96);  // bit rates
    id.shortBlock = 1 << bits.Get(4);
    id.longBlock = 1 << bits.Get(4);
    const std::uint32_t framing = bits.Get(1);
    constexpr auto kMostRate = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    id.rate = static_cast<int>(std::min(rate, kMostRate));
    return bits.Ok() && version == 0 && id.channels >= 1 && rate >= 1 && rate < kMostRate &&
           id.shortBlock >= 64 && id.longBlock >= id.shortBlock && id.longBlock <= 8192 &&
           framing == 1;
}

bool ReadComment(const ogg_packet& packet) {
    if (!HasSignature(packet, 3)) {
        return false;
    }
    Bits bits(packet.packet + 7, packet.bytes - 7);
    bits.Skip(std::uint64_t{bits.Get(32)} * 8);  // vendor
    const std::uint32_t count = bits.Get(32);
    for (std::uint32_t i = 0; i < count && bits.Ok(); ++i) {
        bits.Skip(std::uint64_t{bits.Get(32)} * 8);
    }
    return bits.Get(1) == 1 && bits.Ok();
}

struct Book {
    std::uint32_t dimensions = 0;
    std::uint32_t entries = 0;
    std::uint32_t lookup = 0;
};

// The greatest r with r^dimensions <= entries.
std::uint32_t Lookup1Values(std::uint32_t entries, std::uint32_t dimensions) {
    if (dimensions == 0) {
        return 0;
    }
    for (std::uint32_t r = 1;; ++r) {
        std::uint64_t power = 1;
        for (std::uint32_t d = 0; d < dimensions && power <= entries; ++d) {
            power *= r;
        }
        if (power > entries) {
            return r - 1;
        }
    }
}

// A codebook, as the decoder unpacks and then builds it: its code lengths must make a whole
// prefix code (or a single entry), or the decoder refuses the file.
bool ReadBook(Bits& bits, Book& book) {
    if (bits.Get(24) != 0x564342) {
        return false;
    }
    book.dimensions = bits.Get(16);
    book.entries = bits.Get(24);
    if (!bits.Ok() || ILog(book.dimensions) + ILog(book.entries) > 24) {
        return false;
    }
    std::uint64_t space = 0;  // the code space the lengths take, out of 2^32
    std::uint32_t used = 0;
    if (bits.Get(1) == 0) {
        const bool sparse = bits.Get(1) != 0;
        bits.SumLengths(book.entries, sparse, space, used);
    } else {
        std::uint32_t length = bits.Get(5) + 1;
        for (std::uint32_t i = 0; i < book.entries && bits.Ok(); ++length) {
            const std::uint32_t count = bits.Get(ILog(book.entries - i));
            if (length > 32 || count > book.entries - i ||
                (count > 0 && ((count - 1) >> (length - 1)) > 1)) {
                return false;
            }
            space += (std::uint64_t{1} << (32 - length)) * count;
            used += count;
            i += count;
        }
    }
    if (!bits.Ok() || !(used == 1 || (used > 1 && space == (std::uint64_t{1} << 32)))) {
        return false;
    }
    book.lookup = bits.Get(4);
    if (book.lookup == 1 || book.lookup == 2) {
        bits.Skip(64);  // minimum and delta
        const std::uint32_t valueBits = bits.Get(4) + 1;
        bits.Skip(1);  // sequence flag
        const std::uint64_t values = book.lookup == 1
                                         ? Lookup1Values(book.entries, book.dimensions)
                                         : std::uint64_t{book.entries} * book.dimensions;
        bits.Skip(values * valueBits);
    } else if (book.lookup != 0) {
        return false;
    }
    return bits.Ok();
}

bool ReadFloor1(Bits& bits, const std::vector<Book>& books) {
    const std::uint32_t partitions = bits.Get(5);
    std::array<std::uint32_t, 32> partitionClass{};
    int maxClass = -1;
    for (std::uint32_t p = 0; p < partitions; ++p) {
        partitionClass[p] = bits.Get(4);
        maxClass = std::max(maxClass, static_cast<int>(partitionClass[p]));
    }
    std::array<std::uint32_t, 16> classDimensions{};
    for (int c = 0; c <= maxClass; ++c) {
        classDimensions[static_cast<std::size_t>(c)] = bits.Get(3) + 1;
        const std::uint32_t subclasses = bits.Get(2);
        if (subclasses && bits.Get(8) >= books.size()) {
            return false;
        }
        for (std::uint32_t k = 0; k < (1u << subclasses); ++k) {
            if (bits.Get(8) > books.size()) {  // stored plus one; 0 is none
                return false;
            }
        }
    }
    bits.Skip(2);  // multiplier
    const int rangeBits = static_cast<int>(bits.Get(4));
    std::vector<std::uint32_t> posts = {0, 1u << rangeBits};
    for (std::uint32_t p = 0; p < partitions && bits.Ok(); ++p) {
        for (std::uint32_t d = 0; d < classDimensions[partitionClass[p]]; ++d) {
            posts.push_back(bits.Get(rangeBits));
        }
        if (posts.size() > 65) {
            return false;
        }
    }
    // Repeated posts would make segments of no length.
    std::sort(posts.begin(), posts.end());
    return bits.Ok() && std::adjacent_find(posts.begin(), posts.end()) == posts.end();
}

bool ReadResidue(Bits& bits, const std::vector<Book>& books) {
    bits.Skip(24 + 24 + 24);  // begin, end, partition size
    const std::uint32_t classifications = bits.Get(6) + 1;
    const std::uint32_t classBook = bits.Get(8);
    int cascades = 0;
    for (std::uint32_t i = 0; i < classifications; ++i) {
        std::uint32_t cascade = bits.Get(3);
        if (bits.Get(1)) {
            cascade |= bits.Get(5) << 3;
        }
        cascades += __builtin_popcount(cascade);
    }
    for (int i = 0; i < cascades; ++i) {
        const std::uint32_t book = bits.Get(8);
        if (book >= books.size() || books[book].lookup == 0) {
            return false;
        }
    }
    if (!bits.Ok() || classBook >= books.size() || books[classBook].dimensions < 1) {
        return false;
    }
    std::uint64_t values = 1;
    for (std::uint32_t d = 0; d < books[classBook].dimensions; ++d) {
        values *= classifications;
        if (values > books[classBook].entries) {
            return false;
        }
    }
    return true;
}

bool ReadMapping(Bits& bits, int channels, std::uint32_t floors, std::uint32_t residues) {
    const std::uint32_t submaps = bits.Get(1) ? bits.Get(4) + 1 : 1;
    if (bits.Get(1)) {
        const std::uint32_t steps = bits.Get(8) + 1;
        const int width = ILog(static_cast<std::uint32_t>(channels - 1));
        for (std::uint32_t i = 0; i < steps; ++i) {
            const std::uint32_t magnitude = bits.Get(width);
            const std::uint32_t angle = bits.Get(width);
            if (magnitude == angle || magnitude >= static_cast<std::uint32_t>(channels) ||
                angle >= static_cast<std::uint32_t>(channels)) {
                return false;
            }
        }
    }
    if (bits.Get(2) != 0) {
        return false;
    }
    if (submaps > 1) {
        for (int c = 0; c < channels; ++c) {
            if (bits.Get(4) >= submaps) {
                return false;
            }
        }
    }
    for (std::uint32_t i = 0; i < submaps; ++i) {
        bits.Skip(8);
        if (bits.Get(8) >= floors || bits.Get(8) >= residues) {
            return false;
        }
    }
    return bits.Ok();
}

// Walks the setup header through to its modes, refusing what the decoder refuses: each
// mode's block flag is what the length needs. Floors of the old type 0 are left to the
// decoder.
bool WalkSetup(const ogg_packet& packet, int channels, std::vector<bool>& modeLong);

// Tracks made by one encoder at one setting share their setup header byte for byte, and its
// codebooks are most of what a probe spends: a list of a hundred tracks walks the same header
// a hundred times. The last few headers walked are kept with what they gave, and a header
// equal to one of them (bytes and channels) gives the same block flags without the walk.
struct KnownSetup {
    std::vector<unsigned char> bytes;
    int channels = 0;
    std::vector<bool> modeLong;
};
constexpr std::size_t kKnownSetups = 4;

bool ReadSetup(const ogg_packet& packet, int channels, std::vector<bool>& modeLong) {
    if (!HasSignature(packet, 5)) {
        return false;
    }
    thread_local std::vector<KnownSetup> known;
    const auto size = static_cast<std::size_t>(packet.bytes);
    for (const KnownSetup& setup : known) {
        if (setup.channels == channels && setup.bytes.size() == size &&
            std::memcmp(setup.bytes.data(), packet.packet, size) == 0) {
            modeLong = setup.modeLong;
            return true;
        }
    }
    if (!WalkSetup(packet, channels, modeLong)) {
        return false;
    }
    if (known.size() == kKnownSetups) {
        known.erase(known.begin());
    }
    known.push_back(
        {std::vector<unsigned char>(packet.packet, packet.packet + size), channels, modeLong});
    return true;
}

bool WalkSetup(const ogg_packet& packet, int channels, std::vector<bool>& modeLong) {
    Bits bits(packet.packet + 7, packet.bytes - 7);
    std::vector<Book> books(bits.Get(8) + 1);
    for (Book& book : books) {
        if (!ReadBook(bits, book)) {
            return false;
        }
    }
    for (std::uint32_t i = 0, times = bits.Get(6) + 1; i < times; ++i) {
        if (bits.Get(16) != 0) {
            return false;
        }
    }
    const std::uint32_t floors = bits.Get(6) + 1;
    for (std::uint32_t i = 0; i < floors; ++i) {
        if (bits.Get(16) != 1 || !ReadFloor1(bits, books)) {
            return false;
        }
    }
    const std::uint32_t residues = bits.Get(6) + 1;
    for (std::uint32_t i = 0; i < residues; ++i) {
        if (bits.Get(16) > 2 || !ReadResidue(bits, books)) {
            return false;
        }
    }
    const std::uint32_t mappings = bits.Get(6) + 1;
    for (std::uint32_t i = 0; i < mappings; ++i) {
        if (bits.Get(16) != 0 || !ReadMapping(bits, channels, floors, residues)) {
            return false;
        }
    }
    modeLong.resize(bits.Get(6) + 1);
    for (std::size_t i = 0; i < modeLong.size(); ++i) {
        modeLong[i] = bits.Get(1) != 0;
        if (bits.Get(16) != 0 || bits.Get(16) != 0 || bits.Get(8) >= mappings) {
            return false;
        }
    }
    return bits.Get(1) == 1 && bits.Ok();
}

// An audio packet's block size as libvorbisfile reckons it while it finds where the stream
// starts; -1 for a packet it passes over.
int BlockSize(const ogg_packet& packet, const Identification& id,
              const std::vector<bool>& modeLong) {
    Bits bits(packet.packet, packet.bytes);
    if (bits.Get(1) != 0 || !bits.Ok()) {
        return -1;
    }
    int modeBits = 0;
    for (std::size_t v = modeLong.size(); v > 1; v >>= 1) {
        ++modeBits;
    }
    const std::uint32_t mode = bits.Get(modeBits);
    if (!bits.Ok() || mode >= modeLong.size()) {
        return -1;
    }
    return modeLong[mode] ? id.longBlock : id.shortBlock;
}

// The page's last packet ends on it (it does not go on into the next page).
bool EndsAPacket(const ogg_page& page) {
    const int segments = page.header[26];
    return segments > 0 && page.header[27 + segments - 1] < 255;
}

enum class Head { Known, NeedMore, Undecided };

struct HeadFacts {
    int serial = 0;
    Identification id;
    std::int64_t startOffset = 0;  // the granule position of the stream's first sample
};

// One logical stream from the file's first byte: the identification header alone on the
// first page, the comment and setup headers with the setup header ending its page, then audio
// pages up to the first that carries a granule position.
Head ReadHead(int fd, std::size_t bytes, bool wholeFile, HeadFacts& facts) {
    struct State {
        ogg_sync_state sync;
        ogg_stream_state stream;
        bool streamReady = false;
        State() { ogg_sync_init(&sync); }
        ~State() {
            ogg_sync_clear(&sync);
            if (streamReady) {
                ogg_stream_clear(&stream);
            }
        }
    } state;
    char* buffer = ogg_sync_buffer(&state.sync, static_cast<long>(bytes));
    if (!buffer || !ReadAt(fd, 0, reinterpret_cast<unsigned char*>(buffer), bytes)) {
        return Head::Undecided;
    }
    ogg_sync_wrote(&state.sync, static_cast<long>(bytes));

    std::vector<bool> modeLong;
    int headers = 0;
    int lastBlock = -1;
    std::int64_t accumulated = 0;
    for (bool first = true;; first = false) {
        ogg_page page;
        const int got = ogg_sync_pageout(&state.sync, &page);
        if (got == 0) {
            return wholeFile ? Head::Undecided : Head::NeedMore;
        }
        if (got < 0) {
            return Head::Undecided;  // bytes that are no page, or a damaged one
        }
        if (first) {
            if (!ogg_page_bos(&page) || ogg_page_packets(&page) != 1 || !EndsAPacket(page)) {
                return Head::Undecided;
            }
            facts.serial = ogg_page_serialno(&page);
            ogg_stream_init(&state.stream, facts.serial);
            state.streamReady = true;
        } else if (ogg_page_bos(&page) || ogg_page_serialno(&page) != facts.serial ||
                   (headers == 3 && ogg_page_continued(&page))) {
            return Head::Undecided;  // another stream, interleaved or chained
        }
        const bool audio = headers == 3;
        if (ogg_stream_pagein(&state.stream, &page) != 0) {
            return Head::Undecided;
        }
        ogg_packet packet;
        int out = 0;
        while ((out = ogg_stream_packetout(&state.stream, &packet)) > 0) {
            if (headers == 3) {
                const int block = BlockSize(packet, facts.id, modeLong);
                if (block >= 0) {
                    if (lastBlock != -1) {
                        accumulated += (lastBlock + block) >> 2;
                    }
                    lastBlock = block;
                }
                continue;
            }
            const bool read = headers == 0   ? ReadIdentification(packet, facts.id)
                              : headers == 1 ? ReadComment(packet)
                                             : ReadSetup(packet, facts.id.channels, modeLong);
            if (!read) {
                return Head::Undecided;
            }
            ++headers;
            if (headers == 3 &&
                (ogg_stream_packetpeek(&state.stream, nullptr) != 0 || !EndsAPacket(page))) {
                return Head::Undecided;  // audio on the setup header's page
            }
        }
        if (out < 0) {
            return Head::Undecided;  // a page missing
        }
        if (audio && ogg_page_granulepos(&page) != -1) {
            if (lastBlock == -1) {
                return Head::Undecided;  // no audio packet to count from
            }
            facts.startOffset = std::max<std::int64_t>(ogg_page_granulepos(&page) - accumulated, 0);
            return Head::Known;
        }
        if (ogg_page_eos(&page)) {
            return Head::Undecided;  // a stream that ends before it is under way
        }
    }
}

}  // namespace

OggProbe OggProbe::Read(const std::filesystem::path& path) {
    OggProbe probe;
    probe.file.reset(std::fopen(path.c_str(), "rb"));
    if (!probe.file) {
        return probe;
    }
    const int fd = fileno(probe.file.get());
    struct stat facts {};
    if (fstat(fd, &facts) != 0 || facts.st_size < 0) {
        return probe;
    }
    const auto total = static_cast<std::size_t>(facts.st_size);
    const auto readTail = [&](std::size_t want, Tail& tail) {
        tail.size = std::min(total, want);
        tail.bytes = engine::compat::MakeUniqueForOverwrite<unsigned char[]>(
            std::max<std::size_t>(tail.size, 1));
        return ReadAt(fd, static_cast<std::int64_t>(total - tail.size), tail.bytes.get(),
                      tail.size);
    };
    Tail tail;
    if (!readTail(kShortTailBytes, tail)) {
        return probe;
    }
    std::optional<bool> clean = EndsCleanly(tail);
    std::optional<LastPage> last = FindLastPage(tail);
    if ((!clean || !last) && tail.size < total) {
        if (!readTail(kTailBytes, tail)) {
            return probe;
        }
        clean = clean ? clean : EndsCleanly(tail);
        last = FindLastPage(tail);
    }
    probe.endsCleanly = clean.value_or(false);
    probe.result = Result::Undecided;
    // The last page says where the stream ends. It must be this stream's: in a chained file
    // libvorbisfile adds up the links.
    if (!last || last->granule < 0) {
        return probe;
    }

    HeadFacts head;
    Head read = Head::NeedMore;
    for (std::size_t want = kFirstHeadBytes; read == Head::NeedMore; want *= 4) {
        if (want > kMostHeadBytes) {
            return probe;
        }
        read = ReadHead(fd, std::min(want, total), want >= total, head);
    }
    if (read != Head::Known || head.serial != last->serial) {
        return probe;
    }
    probe.result = Result::Known;
    probe.channels = head.id.channels;
    probe.rate = head.id.rate;
    probe.frames = std::max<std::int64_t>(last->granule - head.startOffset, 0);
    return probe;
}

}  // namespace engine
