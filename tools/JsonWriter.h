#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds one flat JSON object, fields in the order they are added. Doubles are written with
// 17 significant digits so that they read back to the same bits.
class JsonWriter {
public:
    JsonWriter& Field(std::string_view key, std::int64_t value);
    JsonWriter& Field(std::string_view key, int value) {
        return Field(key, static_cast<std::int64_t>(value));
    }
    JsonWriter& Field(std::string_view key, std::uint64_t value);
    JsonWriter& Field(std::string_view key, double value);
    JsonWriter& Field(std::string_view key, bool value);
    JsonWriter& Field(std::string_view key, std::string_view value);
    JsonWriter& Field(std::string_view key, const char* value) {
        return Field(key, std::string_view(value));
    }
    JsonWriter& Field(std::string_view key, const std::vector<int>& values);
    JsonWriter& Field(std::string_view key, const std::vector<std::array<int, 2>>& values);
    // An array of objects, each built by its own writer.
    JsonWriter& Objects(std::string_view key, const std::vector<JsonWriter>& objects);

    // The object, closed.
    std::string Text() const { return body_ + "}"; }

    static std::string Number(double value);
    static std::string Quoted(std::string_view text);

private:
    void Key(std::string_view key);

    std::string body_ = "{";
};
