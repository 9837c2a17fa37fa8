#include "platform/media/FrameDiff.h"

namespace platform {
namespace {

// How far ahead the walk looks for an item left out or put in.
constexpr std::size_t kLookAhead = 8;

// The first k in 1..kLookAhead with list[from + k] == item, or 0.
std::size_t Ahead(const DrawList& list, std::size_t from, const DrawItem& item) {
    for (std::size_t k = 1; k <= kLookAhead && from + k < list.size(); ++k) {
        if (list[from + k] == item) return k;
    }
    return 0;
}

}  // namespace

FrameDiff::FrameDiff(const DrawList& was, const DrawList& now) : source_(now.size(), kNone) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < was.size() && j < now.size()) {
        if (was[i] == now[j]) {
            source_[j++] = i++;
        } else if (const std::size_t left = Ahead(was, i, now[j])) {
            for (std::size_t k = 0; k < left; ++k)
                gone_.push_back(i++);
        } else if (const std::size_t put = Ahead(now, j, was[i])) {
            for (std::size_t k = 0; k < put; ++k)
                fresh_.push_back(j++);
        } else {
            gone_.push_back(i++);
            fresh_.push_back(j++);
        }
    }
    while (i < was.size())
        gone_.push_back(i++);
    while (j < now.size())
        fresh_.push_back(j++);
    for (const std::size_t k : gone_)
        looksOnly_ = looksOnly_ && was[k].decoration;
    for (const std::size_t k : fresh_)
        looksOnly_ = looksOnly_ && now[k].decoration;
}

}  // namespace platform
