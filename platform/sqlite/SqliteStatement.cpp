/*
 * Wraps one SQLite prepared statement so that callers bind values, step through rows and read
 * columns without touching the C API. A run goes bind, then Next until it stops giving Row, then
 * Reset before binding again, as SQLite refuses new values for a statement midway through a run.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace platform {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// The text is copied during the call (SQLITE_TRANSIENT), so the view may die before Next runs, and
// it needs no closing NUL.
bool SqliteStatement::BindText(int index, std::string_view text) {
    return sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, std::int64_t value) {
    return sqlite3_bind_int64(stmt_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::BindDouble(int index, double value) {
    return sqlite3_bind_double(stmt_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::BindNull(int index) {
    return sqlite3_bind_null(stmt_.get(), index) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::Next() {
    switch (sqlite3_step(stmt_.get())) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        // Busy, constraint and I/O failures all end here; the connection holds the detail.
        default:
            return Step::Error;
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_.get());
    // A reset alone keeps the bindings: without this, a parameter left unbound would repeat the
    // previous run's value.
    sqlite3_clear_bindings(stmt_.get());
}

SqliteStatement::ColumnType SqliteStatement::TypeAt(int column) const {
    switch (sqlite3_column_type(stmt_.get(), column)) {
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Float;
        case SQLITE_TEXT:
            return ColumnType::Text;
        case SQLITE_BLOB:
            return ColumnType::Blob;
        default:
            return ColumnType::Null;
    }
}

std::int64_t SqliteStatement::IntAt(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double SqliteStatement::DoubleAt(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

std::string_view SqliteStatement::TextAt(int column) const {
    // Asked for before the byte count, since this call may convert the value to UTF-8 and so
    // change its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

}  // namespace platform
