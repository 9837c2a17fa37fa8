/*
 * Maps a piece letter to its catalogue entry through a 256-slot table built at compile time, so a
 * lookup is one array read. GetPattern relies on Find and turns a miss into an exception.
 */
#include "engine/PatternManager.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace GameTessaroCore {

namespace {

// Letter -> index into PAT, -1 for letters outside the catalogue.
constexpr std::array<std::int8_t, 256> BuildIndex() {
    std::array<std::int8_t, 256> index{};
    index.fill(-1);
    for (int i = 0; i < PatternManager::npats; ++i) {
        // The cast keeps a char with a negative value from indexing below the table.
        index[static_cast<unsigned char>(PatternManager::PAT[i].GetName())] =
            static_cast<std::int8_t>(i);
    }
    return index;
}

constexpr std::array<std::int8_t, 256> LetterIndex = BuildIndex();

}  // namespace

const Pattern& PatternManager::GetPattern(char c) {
    const Pattern* pattern = Find(c);
    if (pattern == nullptr) {
        throw std::out_of_range("no piece with letter '" + std::string(1, c) + "' (code " +
                                std::to_string(static_cast<unsigned char>(c)) + ")");
    }
    return *pattern;
}

const Pattern* PatternManager::Find(char c) noexcept {
    int i = LetterIndex[static_cast<unsigned char>(c)];
    // Points into PAT itself, never to a copy; SearchMove derives an entry's index from this
    // address.
    return i < 0 ? nullptr : &PAT[i];
}

}  // namespace GameTessaroCore
