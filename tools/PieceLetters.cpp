/*
 * Checks typed piece letters against the playable set and returns them unchanged, keeping order
 * and repeats; empty text passes.
 */
#include "tools/PieceLetters.h"

#include <cstdio>

#include "engine/PatternGenerate.h"
#include "engine/PatternManager.h"
#include "platform/cli/UsageError.h"

namespace {

std::string Shown(char letter) {
    // Without the unsigned cast, a byte such as 0xE9 could be negative and print as 0xffffffe9.
    unsigned char byte = static_cast<unsigned char>(letter);
    if (byte >= 0x21 && byte < 0x7f) return std::string("'") + letter + "'";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

}  // namespace

std::string PieceLetters::Parse(std::string_view option, std::string_view text) {
    std::string_view playable = GameTessaroCore::PatternGenerate::PATTERN_TESSARO;
    for (char letter : text) {
        if (playable.find(letter) != std::string_view::npos) continue;
        // Separates letters the engine knows but does not deal from unknown ones.
        if (GameTessaroCore::PatternManager::Find(letter) != nullptr) {
            throw platform::UsageError(std::string(option) + ": piece " + Shown(letter) +
                                       " is not playable");
        }
        throw platform::UsageError(std::string(option) + ": unknown piece letter " + Shown(letter));
    }
    return std::string(text);
}
