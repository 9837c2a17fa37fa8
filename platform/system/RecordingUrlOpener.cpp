#include "platform/system/RecordingUrlOpener.h"

namespace platform {

RecordingUrlOpener::RecordingUrlOpener() : previous_(UrlOpener::Bind(this)) {}

RecordingUrlOpener::~RecordingUrlOpener() {
    UrlOpener::Bind(previous_);
}

bool RecordingUrlOpener::Open(const std::string& url) {
    opened.push_back(url);
    return true;
}

}  // namespace platform
