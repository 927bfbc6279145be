// PreferenceStore: the app's persistent key-value store.
//
// Values are 32-bit ints, 32-bit floats and UTF-8 strings under case-sensitive string keys.
// Reads and writes work on memory; Save() writes every change since the last Save to one
// SQLite database file in a single transaction, so a crash right after Save loses nothing and
// a crash before it loses only the unsaved changes. Reading a key that holds a value of
// another type answers the default, as a missing key does.
//
// While a frame loop runs, a change is saved at the end of the frame it was made in (the
// StoreSave stage, after all other end-of-frame work): one Save a frame however many changes
// the frame made, none in a frame without changes. A change made later in the frame (by a
// deferred destroy) goes with the next frame's save. A frame's save that fails is tried again
// at the next change, an explicit Save or Close, not every frame. Outside a loop (tools, tests
// without one) nothing is written until Save or Close. Changes come from the main thread,
// where the loop runs.
//
// The file: keys and strings are stored as TEXT where they are UTF-8 without a NUL, so any
// SQLite tool reads and finds them, and as BLOBs otherwise, byte for byte. A file whose keys and
// strings are all BLOBs (as the store wrote them before) reads the same, and its first Save
// writes them as text. While the store is open the file keeps a write-ahead log beside it
// (prefs.db-wal and prefs.db-shm), so a Save costs one flush of the disk; Close folds the log
// back in and leaves the file with a rollback journal, as it always rested. Where a log cannot
// be kept, saves go through the rollback journal.
//
// Opening: a missing file, or a database with no table yet (a first start cut short), starts
// an empty store. A file that is damaged (not a database, or failing the full integrity check)
// is logged, renamed aside with its side files (never deleted) and an empty store starts in its
// place. A file that cannot be used for another reason (an I/O error, a journal or log that
// cannot be written, another process's lock) stays as it is, and the store works in memory and
// says so; so it does when moving a damaged file aside fails. Each Save reads back the rows it
// changed before it commits: a file that does not keep what was written fails the Save with an
// error, never silently.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) the store in `dataFolder`, creating the folder when needed. Any
    // store opened earlier is saved and closed first.
    static void Open(const std::filesystem::path& dataFolder);
    // Saves and closes; afterwards the store works in memory only until the next Open.
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes all changes since the last Save in one transaction. Does nothing when there
    // are none.
    static void Save();

    // Everything the store holds, sorted by key (for reports and debugging).
    struct Entry {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    static std::vector<Entry> Entries();
};

}  // namespace engine
