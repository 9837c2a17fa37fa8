/*
 * Replaces control bytes one for one, so the text keeps its length.
 */
#include "platform/cli/OneLine.h"

namespace platform {

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& ch : line) {
        // Where char is signed, UTF-8 bytes from 0x80 up would otherwise compare as below 0x20.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) ch = '?';
    }
    return line;
}

}  // namespace platform
