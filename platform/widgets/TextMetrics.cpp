#include "platform/widgets/TextMetrics.h"

namespace platform {

namespace {

// Main thread only, like the draw list that measures with it.
TextMetrics* bound = nullptr;

}  // namespace

TextMetrics* TextMetrics::Bind(TextMetrics* metrics) {
    TextMetrics* before = bound;
    bound = metrics;
    return before;
}

TextMetrics* TextMetrics::Bound() {
    return bound;
}

}  // namespace platform
