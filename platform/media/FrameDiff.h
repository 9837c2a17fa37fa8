#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/scene/DrawList.h"

namespace platform {

// What differs between the frame on screen and the next one. The two lists are walked side
// by side; an item or a few left out or put in (a twinkle appearing, a label going) are
// recognised as such, so the items after them still pair up with their old selves.
class FrameDiff {
public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    FrameDiff(const DrawList& was, const DrawList& now);

    bool same() const { return gone_.empty() && fresh_.empty(); }
    // Every item that differs, on either side, belongs to a decoration.
    bool looksOnly() const { return looksOnly_; }
    // The items of the old frame that are not in the new one as they were, and the items
    // of the new frame that were not in the old one: indices into each list, in order.
    const std::vector<std::size_t>& gone() const { return gone_; }
    const std::vector<std::size_t>& fresh() const { return fresh_; }
    // For each item of the new frame, the index of the same item in the old one, or kNone
    // for a fresh one.
    const std::vector<std::size_t>& source() const { return source_; }

private:
    std::vector<std::size_t> source_;
    std::vector<std::size_t> gone_;
    std::vector<std::size_t> fresh_;
    bool looksOnly_ = true;
};

}  // namespace platform
