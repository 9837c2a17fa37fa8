/*
 * Appends fields to one growing string, body_, which holds the opening brace from the start and
 * never the closing one. Each Field overload and Objects call Key first, which puts in the comma
 * and the quoted key, then append the value and return the writer so that calls chain. Text adds
 * the closing brace to a copy, so a writer can be read and then extended. Keys are not checked for
 * duplicates.
 */
#include "tools/JsonWriter.h"

#include <cmath>
#include <cstdio>

void JsonWriter::Key(std::string_view key) {
    // A length of 1 is the lone opening brace, so the first field gets no comma.
    if (body_.size() > 1) body_ += ',';
    body_ += Quoted(key);
    body_ += ':';
}

JsonWriter& JsonWriter::Field(std::string_view key, std::int64_t value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, std::uint64_t value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, double value) {
    Key(key);
    body_ += Number(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, std::string_view value) {
    Key(key);
    body_ += Quoted(value);
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, const std::vector<int>& values) {
    Key(key);
    body_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += std::to_string(values[i]);
    }
    body_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Field(std::string_view key, const std::vector<std::array<int, 2>>& values) {
    Key(key);
    body_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += '[' + std::to_string(values[i][0]) + ',' + std::to_string(values[i][1]) + ']';
    }
    body_ += ']';
    return *this;
}

std::string JsonWriter::Number(double value) {
    // JSON has no infinity or NaN.
    if (!std::isfinite(value)) return "null";
    // The longest output, such as -2.2250738585072014e-308, takes 24 characters and the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string JsonWriter::Quoted(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // A plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and count as
        // below 0x20.
        unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

JsonWriter& JsonWriter::Objects(std::string_view key, const std::vector<JsonWriter>& objects) {
    Key(key);
    body_ += '[';
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) body_ += ',';
        body_ += objects[i].Text();
    }
    body_ += ']';
    return *this;
}
