#pragma once

#include <string>
#include <vector>

#include "platform/system/Bound.h"
#include "platform/system/UrlOpener.h"

namespace platform {

// An opener that only remembers what it was asked to open (tests, headless runs), bound
// for as long as it lives.
class RecordingUrlOpener final : public UrlOpener {
public:
    RecordingUrlOpener() : binding_(this) {}
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    bool Open(const std::string& url) override;

    std::vector<std::string> opened;

private:
    Binding<UrlOpener> binding_;
};

}  // namespace platform
