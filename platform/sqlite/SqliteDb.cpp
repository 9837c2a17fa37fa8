/*
 * Wraps one SQLite connection and keeps the code and message of the last recorded failure. Both
 * ways of opening go through OpenWith, which closes any earlier connection first. Prepare and Exec
 * do nothing without a connection, and copy SQLite's error through Fail when a call is refused. A
 * stored error is cleared by the next successful opening, not by a statement that succeeds.
 */
#include "platform/sqlite/SqliteDb.h"

#include <sqlite3.h>

#include <cctype>

namespace platform {

void SqliteDb::Closer::operator()(sqlite3* db) const {
    // With statements still unfinalised, close_v2 defers the real close until the last of them is
    // finalised.
    sqlite3_close_v2(db);
}

bool SqliteDb::Open(const std::string& path) {
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SqliteDb::OpenReadOnly(const std::string& path, bool immutable) {
    if (!immutable) return OpenWith(path, SQLITE_OPEN_READONLY);
    // The path goes into a URI: every byte that could end or escape it is percent-encoded.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        // isalnum needs a non-negative value, and a plain char may be negative for bytes above
        // 127.
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
            uri += ch;
        } else {
            uri += '%';
            // High half first, then low: '?' is 0x3F and becomes %3F.
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    // SQLite then skips locking and change detection, so the file must not change while it is
    // open.
    uri += "?immutable=1";
    return OpenWith(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool SqliteDb::OpenWith(const std::string& name, int flags) {
    Close();
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out the connection's own lock, so two threads must not use it at once.
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        // The low byte is the primary result code: 266 becomes 10.
        errorCode_ = rc & 0xff;
        // The message belongs to the handle, so it is copied before the reset below closes it.
        errorMessage_ = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db_.reset();
        return false;
    }
    errorCode_ = 0;
    errorMessage_.clear();
    sqlite3_extended_result_codes(raw, 0);
    return true;
}

void SqliteDb::Close() {
    db_.reset();
}

void SqliteDb::KeepWalOnClose(bool keep) {
    if (db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

bool SqliteDb::ReadOnly() const {
    return db_ && sqlite3_db_readonly(db_.get(), "main") == 1;
}

void SqliteDb::SetBusyTimeout(int ms) {
    if (db_) sqlite3_busy_timeout(db_.get(), ms);
}

void SqliteDb::Fail() {
    errorCode_ = sqlite3_errcode(db_.get()) & 0xff;
    errorMessage_ = sqlite3_errmsg(db_.get());
}

SqliteStatement SqliteDb::Prepare(std::string_view sql) {
    if (!db_) return {};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail();
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(stmt);
}

bool SqliteDb::Exec(const char* sql) {
    if (!db_) return false;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail();
        return false;
    }
    return true;
}

std::string SqliteDb::QueryText(const char* sql) {
    SqliteStatement stmt = Prepare(sql);
    if (!stmt) return {};
    switch (stmt.Next()) {
        case SqliteStatement::Step::Row:
            break;
        case SqliteStatement::Step::Done:
            // Finishing without a row is no error to SQLite, so one is recorded by hand.
            errorCode_ = SQLITE_ERROR;
            errorMessage_ = std::string("no answer to ") + sql;
            return {};
        case SqliteStatement::Step::Error:
            Fail();
            return {};
    }
    return std::string(stmt.TextAt(0));
}

}  // namespace platform
