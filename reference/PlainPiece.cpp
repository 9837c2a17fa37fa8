/*
 * Parses a drawn shape into the cell list and box size that placement works with.
 */
#include "reference/PlainPiece.h"

#include <stdexcept>
#include <string>

namespace PlainReference {

// "## / #." becomes the rows "##" and "#.", then the cells (0,0), (0,1) and (1,0), with weight 3
// and a 2×2 box.
PlainPiece::PlainPiece(char letter, std::string_view shape) : letter_(letter) {
    std::vector<std::string> rows(1);
    for (char ch : shape) {
        if (ch == '/') {
            rows.emplace_back();
        } else if (ch == '#' || ch == '.') {
            rows.back().push_back(ch);
        } else if (ch != ' ') {
            throw std::invalid_argument("unexpected character in piece shape");
        }
    }
    for (const std::string& row : rows) {
        // The empty check also catches an empty shape and a stray '/' at either end.
        if (row.empty() || row.size() != rows.front().size()) {
            throw std::invalid_argument("ragged piece shape");
        }
    }
    height_ = static_cast<int>(rows.size());
    width_ = static_cast<int>(rows.front().size());
    for (int r = 0; r < height_; ++r) {
        for (int c = 0; c < width_; ++c) {
            if (rows[r][c] == '#') cells_.emplace_back(r, c);
        }
    }
    // A shape of dots alone passes the row checks but has nothing to place.
    if (cells_.empty()) throw std::invalid_argument("piece without cells");
}

}  // namespace PlainReference
