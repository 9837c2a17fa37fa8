#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace platform {

// One prepared statement, finalised with its owner. Values go in through bound parameters
// only: SQL text is never built from data.
class SqliteStatement {
public:
    enum class Step { Row, Done, Error };
    enum class ColumnType { Integer, Float, Text, Blob, Null };

    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}

    explicit operator bool() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQL's ?1.
    bool BindText(int index, std::string_view text);
    bool BindInt(int index, std::int64_t value);
    bool BindDouble(int index, double value);
    bool BindNull(int index);

    Step Next();
    // Back to the start, with every parameter cleared; ready to bind and run again.
    void Reset();

    // Columns count from 0; valid while the current row is.
    ColumnType TypeAt(int column) const;
    std::int64_t IntAt(int column) const;
    double DoubleAt(int column) const;
    std::string_view TextAt(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

}  // namespace platform
