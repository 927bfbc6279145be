// Counts the flushes SQLite asks of the disk, by file, through a VFS that wraps the default one
// and forwards everything to it. Connections opened after CountStoreFlushes() are counted; the
// counting VFS then stays the default for the rest of the process, so nothing opened through it
// is ever left without its methods.
//
// What it sees is each xSync (one fsync or fdatasync) and each delete that asks for the folder
// to be synced. The unix VFS also syncs the folder inside the first xSync of a file it has just
// created; that one is not seen here (strace sees it).
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace store_testing {

struct StoreFlushes {
    int database = 0;  // the main file
    int wal = 0;       // the write-ahead log
    int journal = 0;   // the rollback journal
    int folder = 0;    // deletes that sync their folder
    int writes = 0;    // xWrite calls on any file, to tell "nothing written" apart
    int Total() const { return database + wal + journal + folder; }
    StoreFlushes operator-(const StoreFlushes& o) const {
        return {database - o.database, wal - o.wal, journal - o.journal, folder - o.folder,
                writes - o.writes};
    }
};

namespace detail {

enum FileKind { kDatabase, kWal, kJournal, kOther };

struct Counters {
    std::atomic<int> syncs[4] = {};
    std::atomic<int> folder{0};
    std::atomic<int> writes{0};
};

inline Counters& TheCounters() {
    static Counters counters;
    return counters;
}

// Our file, with the real one's storage right behind it.
struct CountedFile {
    sqlite3_file base;
    FileKind kind;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

inline sqlite3_file* RealOf(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->Real();
}

inline int Close(sqlite3_file* f) {
    return RealOf(f)->pMethods->xClose(RealOf(f));
}
inline int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return RealOf(f)->pMethods->xRead(RealOf(f), buf, n, at);
}
inline int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    ++TheCounters().writes;
    return RealOf(f)->pMethods->xWrite(RealOf(f), buf, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    ++TheCounters().syncs[reinterpret_cast<CountedFile*>(f)->kind];
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
inline int Lock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
inline int Unlock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
inline int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), at, n, out);
}
inline int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), at, p);
}

// Version 3, as the unix VFS's own files are.
inline const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

inline sqlite3_vfs* Inner(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

inline int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    counted->base.pMethods = nullptr;
    counted->kind = (flags & SQLITE_OPEN_MAIN_DB)        ? kDatabase
                    : (flags & SQLITE_OPEN_WAL)          ? kWal
                    : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? kJournal
                                                         : kOther;
    int rc = Inner(vfs)->xOpen(Inner(vfs), name, counted->Real(), flags, outFlags);
    if (counted->Real()->pMethods != nullptr) {
        counted->base.pMethods = &kMethods;
    }
    return rc;
}

inline int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    if (syncFolder != 0) {
        ++TheCounters().folder;
    }
    return Inner(vfs)->xDelete(Inner(vfs), name, syncFolder);
}

inline sqlite3_vfs& TheVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        sqlite3_vfs* inner = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v;
        std::memcpy(&v, inner, sizeof v);
        v.szOsFile = static_cast<int>(sizeof(CountedFile)) + inner->szOsFile;
        v.pNext = nullptr;
        v.zName = "merrylarks-counting";
        v.pAppData = inner;
        v.xOpen = Open;
        v.xDelete = Delete;
        // Everything else is the inner VFS's own, and reads its own pAppData: give it back.
        v.xAccess = [](sqlite3_vfs* p, const char* n, int flags, int* out) {
            return Inner(p)->xAccess(Inner(p), n, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs* p, const char* n, int size, char* out) {
            return Inner(p)->xFullPathname(Inner(p), n, size, out);
        };
        v.xDlOpen = [](sqlite3_vfs* p, const char* n) { return Inner(p)->xDlOpen(Inner(p), n); };
        v.xDlError = [](sqlite3_vfs* p, int n, char* out) { Inner(p)->xDlError(Inner(p), n, out); };
        v.xDlSym = [](sqlite3_vfs* p, void* h, const char* n) {
            return Inner(p)->xDlSym(Inner(p), h, n);
        };
        v.xDlClose = [](sqlite3_vfs* p, void* h) { Inner(p)->xDlClose(Inner(p), h); };
        v.xRandomness = [](sqlite3_vfs* p, int n, char* out) {
            return Inner(p)->xRandomness(Inner(p), n, out);
        };
        v.xSleep = [](sqlite3_vfs* p, int us) { return Inner(p)->xSleep(Inner(p), us); };
        v.xCurrentTime = [](sqlite3_vfs* p, double* out) {
            return Inner(p)->xCurrentTime(Inner(p), out);
        };
        v.xGetLastError = [](sqlite3_vfs* p, int n, char* out) {
            return Inner(p)->xGetLastError(Inner(p), n, out);
        };
        v.xCurrentTimeInt64 = [](sqlite3_vfs* p, sqlite3_int64* out) {
            return Inner(p)->xCurrentTimeInt64(Inner(p), out);
        };
        v.xSetSystemCall = [](sqlite3_vfs* p, const char* n, sqlite3_syscall_ptr call) {
            return Inner(p)->xSetSystemCall(Inner(p), n, call);
        };
        v.xGetSystemCall = [](sqlite3_vfs* p, const char* n) {
            return Inner(p)->xGetSystemCall(Inner(p), n);
        };
        v.xNextSystemCall = [](sqlite3_vfs* p, const char* n) {
            return Inner(p)->xNextSystemCall(Inner(p), n);
        };
        return v;
    }();
    return vfs;
}

}  // namespace detail

// Makes the counting VFS the default (once; later calls do nothing).
inline void CountStoreFlushes() {
    static const bool registered = [] {
        return sqlite3_vfs_register(&detail::TheVfs(), 1) == SQLITE_OK;
    }();
    (void)registered;
}

// The counts since the process started; subtract two readings for what lies between them.
inline StoreFlushes StoreFlushesSoFar() {
    detail::Counters& c = detail::TheCounters();
    return {c.syncs[detail::kDatabase].load(), c.syncs[detail::kWal].load(),
            c.syncs[detail::kJournal].load(), c.folder.load(), c.writes.load()};
}

}  // namespace store_testing
