/*
 * Wraps SQLite's default VFS so that a test can make writes fail on demand. Open places a small
 * wrapper in front of the real file object, and the method table forwards calls from the wrapper
 * to the real file, except for refused writes and the memory-mapping calls. The full flag and the
 * refusal count are shared by the whole process. Install must run before the database under test
 * is opened, since a connection keeps the VFS it was opened with.
 */
#pragma once

#include <sqlite3.h>

#include <cstddef>

namespace plinkora_test {

// SQLite's own file layer with one fault added: while the disk is "full", every write that
// would store bytes fails as a full disk does. Installed as the default for the process, so
// the store under test meets it exactly where it would meet the real fault.
class FullDiskVfs {
public:
    static void Install() {
        static bool installed = false;
        // Without this guard a second call would find this VFS as the default and make it its own
        // base, and Open would then call itself without end.
        if (installed) return;
        installed = true;
        Base() = sqlite3_vfs_find(nullptr);
        // Copied after Base() is set, so entries not replaced below, such as delete and access,
        // stay those of the real layer.
        static sqlite3_vfs vfs = *Base();
        vfs.zName = "full-disk";
        // SQLite allocates this many bytes for each open file: room for the wrapper, then for the
        // real layer's own file object right behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + Base()->szOsFile;
        vfs.xOpen = Open;
        sqlite3_vfs_register(&vfs, 1);
    }
    static void SetFull(bool full) {
        Full() = full;
        // Only filling the disk resets the count. After SetFull(false) it can still be read.
        if (full) Refused() = 0;
    }
    // Writes refused since the disk was last made full: how often a store tried.
    static int RefusedWrites() { return Refused(); }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static bool& Full() {
        static bool full = false;
        return full;
    }
    static int& Refused() {
        static int refused = 0;
        return refused;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        // The real file object starts just past the wrapper, in the extra space that szOsFile
        // asked for.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = Base()->xOpen(Base(), name, file->real, flags, out);
        // Null methods tell SQLite that there is nothing to close on this handle.
        file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? Methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods* Methods() {
        // The entries are matched by position, so their order must be that of sqlite3_io_methods.
        // Version 3 promises the shared-memory calls and the two page-mapping calls at the end.
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), p, n, at);
            },
            [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                // The real file is not touched, so its earlier contents stay. Reads, syncs,
                // truncation and locks still work while the disk is full.
                if (Full()) {
                    ++Refused();
                    return SQLITE_FULL;
                }
                return Real(f)->pMethods->xWrite(Real(f), p, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            },
            [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
            [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
            [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            },
            // No memory-mapped pages: every read and write goes through the calls above.
            [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                // Success with a null pointer means that no page is mapped, and SQLite then falls
                // back to xRead.
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return &methods;
    }
};

}  // namespace plinkora_test
