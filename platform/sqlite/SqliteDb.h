#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/sqlite/SqliteStatement.h"

struct sqlite3;

namespace platform {

// One database connection, closed with its owner. Failures keep SQLite's code and message
// for the caller's log line.
class SqliteDb {
public:
    // Opens the file read-write, creating it when missing; false when it cannot.
    bool Open(const std::string& path);
    // Opens an existing file to read only. Immutable reads the file as it lies, without the
    // WAL index that a read-only folder gives no room for.
    bool OpenReadOnly(const std::string& path, bool immutable);
    void Close();
    explicit operator bool() const { return db_ != nullptr; }

    // While set, closing leaves the WAL and its index exactly as they are (no checkpoint, no
    // delete): a file still under suspicion is not touched. Set it before the first read.
    void KeepWalOnClose(bool keep);
    bool ReadOnly() const;
    // Waits up to ms for a lock another connection holds before reporting busy.
    void SetBusyTimeout(int ms);
    // An empty statement when the text does not prepare.
    SqliteStatement Prepare(std::string_view sql);
    // Runs fixed SQL text that takes no parameters.
    bool Exec(const char* sql);
    // The single text a statement such as a PRAGMA answers; empty on failure.
    std::string QueryText(const char* sql);

    // SQLite's primary result code of the last failure (0 when none).
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    // Takes the connection's last failure as this one's, for a statement that failed.
    void Fail();

private:
    bool OpenWith(const std::string& name, int flags);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    int errorCode_ = 0;
    std::string errorMessage_;
};

}  // namespace platform
