/*
 * Notes each URL in order and reports success, opening nothing.
 */
#include "platform/system/RecordingUrlOpener.h"

namespace platform {

bool RecordingUrlOpener::Open(const std::string& url) {
    opened.push_back(url);
    return true;
}

}  // namespace platform
