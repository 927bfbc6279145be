/*
 * Plays a track whose resource file is a short placeholder while the whole file comes from a
 * loopback web server. The fixture makes a real Ogg file, puts the placeholder and its marker file
 * among the resources and serves the whole file. A reader is given an address, and the engine
 * world is stepped until the reader settles, with the file or with a failure. One further test
 * runs the tool that makes such placeholders and compares clip lengths.
 */
#include "engine/audio/PendingTrackReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devserver/LocalServer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Resources.h"
#include "support/EngineWorld.h"
#include "support/OggFiles.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

using engine::PendingTrackReader;
using testing_support::StepUntil;

namespace {

// A file that cannot be opened gives an empty string, not a failure.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A track's stand-in in the resources, and its whole file on a loopback server under tracks/.
class PendingTrackReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto served = folder_.Path() / "served";
        std::filesystem::create_directories(served);
        whole_ = testing_support::MakeOgg(served, {.name = "Track", .seconds = 3, .channels = 2});
        ASSERT_FALSE(whole_.empty());
        const auto english = folder_.Path() / "Resources" / "English";
        std::filesystem::create_directories(english);
        track_ = english / "Track.ogg";
        std::ofstream(track_) << "a stand-in";
        // Opening the stream is enough to create the marker, an empty file beside the track.
        std::ofstream(track_.string() + PendingTrackReader::kMarkerSuffix);
        engine::Resources::AddFolder(folder_.Path() / "Resources");

        const std::string bytes = ReadAll(whole_);
        // The handler holds its own copy of the bytes, since it runs long after this function's
        // locals are gone.
        server_.Http().Get("/tracks/English/Track.ogg",
                           [bytes](const httplib::Request&, httplib::Response& response) {
                               response.set_content(bytes, "audio/ogg");
                           });
        server_.Start();
    }

    std::string Address(const std::string& path) const { return server_.Url(path); }

    // Members are destroyed in reverse order, so the server goes before the folder, and the folder
    // before the world.
    testing_support::EngineWorld world_;
    testing_support::TempFolder folder_;
    devserver::LocalServer server_;
    std::filesystem::path whole_;
    std::filesystem::path track_;
};

TEST_F(PendingTrackReaderTest, ReadsTheFetchedFileFromWhereItWasSought) {
    PendingTrackReader reader(
        track_,
        PendingTrackReader::TrackAddress(Address("/merrylarks.html?language=Latvian"), track_), 2);
    EXPECT_FALSE(reader.Ready());
    // The seek comes before there is anything to seek in, so the reader has to remember it until
    // the file has arrived.
    ASSERT_TRUE(reader.Seek(44100));
    ASSERT_TRUE(StepUntil(world_, [&] { return reader.Ready(); }));
    ASSERT_FALSE(reader.Failed());

    // The whole file took the stand-in's place, for every later sound of the track.
    EXPECT_EQ(ReadAll(track_), ReadAll(whole_));
    EXPECT_FALSE(std::filesystem::exists(track_.string() + PendingTrackReader::kMarkerSuffix));

    std::string error;
    auto expected = engine::VorbisStream::Open(whole_, error);
    ASSERT_TRUE(expected && expected->Seek(44100)) << error;
    // Room for 4096 frames of two channels, 8192 floats. Both buffers start as zeros, so they can
    // be compared whole even after a short read.
    std::vector<float> got(2 * 4096);
    std::vector<float> want(2 * 4096);
    ASSERT_EQ(reader.Read(got.data(), 4096), expected->Read(want.data(), 4096));
    EXPECT_EQ(got, want);
}

TEST_F(PendingTrackReaderTest, AFetchThatFailsEndsTheSoundAsUndecodable) {
    PendingTrackReader reader(track_, Address("/tracks/English/Missing.ogg"), 2);
    // No handler answers this path. Ready therefore means that the fetch is over, not that it
    // succeeded; Failed tells the two apart.
    ASSERT_TRUE(StepUntil(world_, [&] { return reader.Ready(); }));
    float frame[2];
    EXPECT_EQ(reader.Read(frame, 1), 0);
    EXPECT_TRUE(reader.Failed());
    // The stand-in stays, marked, so that a later play tries again.
    EXPECT_TRUE(std::filesystem::exists(track_.string() + PendingTrackReader::kMarkerSuffix));
}

// The page's query, fragment and last path part are dropped, then tracks/ and the file's path
// below Resources are added. A file: page, or a file outside the resources, gives an empty
// address.
TEST_F(PendingTrackReaderTest, TheTrackIsBesideThePageUnderTracks) {
    const struct {
        std::string page;
        std::filesystem::path file;
        std::string address;
    } cases[] = {
        {"http://127.0.0.1:8640/merrylarks.html?language=Latvian#x", track_,
         "http://127.0.0.1:8640/tracks/English/Track.ogg"},
        {"https://example.org/play/", track_, "https://example.org/play/tracks/English/Track.ogg"},
        {"file:///home/merrylarks.html", track_, ""},
        {"http://127.0.0.1/merrylarks.html", folder_.Path() / "elsewhere" / "Track.ogg", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PendingTrackReader::TrackAddress(c.page, c.file), c.address) << c.page;
    }
}

// The web build's stand-ins (tools/web-tracks) tell a list the same length as the whole file.
TEST(WebTrackStandIns, KeepTheLengthOfTheWholeTrack) {
    testing_support::TempFolder folder;
    const auto resources = folder.Path() / "Resources";
    const auto english = resources / "English";
    std::filesystem::create_directories(english);
    // Long enough to move (over 256 KiB), and a sound that Vorbis cannot squeeze small.
    const auto whole = testing_support::MakeOgg(
        english, {.name = "Long", .seconds = 40, .channels = 2, .synth = "whitenoise"});
    ASSERT_FALSE(whole.empty());
    const auto kept = folder.Path() / "Long.ogg";
    // The tool replaces the file in place, so the original has to be copied first.
    std::filesystem::copy_file(whole, kept);
    // Three steps up: from the source file to tests/engine, to tests, to the root that holds
    // tools.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const std::string command = "python3 " + (root / "tools" / "web-tracks").string() + " " +
                                resources.string() + " " + (folder.Path() / "tracks").string() +
                                " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    EXPECT_TRUE(std::filesystem::exists(whole.string() + PendingTrackReader::kMarkerSuffix));
    EXPECT_EQ(ReadAll(folder.Path() / "tracks" / "English" / "Long.ogg"), ReadAll(kept));
    // The placeholder must be under a twentieth of the original's size.
    EXPECT_LT(std::filesystem::file_size(whole) * 20, std::filesystem::file_size(kept));
    const auto standIn = engine::AudioClip::FromFile(whole);
    const auto original = engine::AudioClip::FromFile(kept);
    ASSERT_TRUE(standIn && original);
    EXPECT_EQ(standIn->FrameCount(), original->FrameCount());
    EXPECT_EQ(standIn->Channels(), original->Channels());
    EXPECT_EQ(standIn->Rate(), original->Rate());
}

}  // namespace
