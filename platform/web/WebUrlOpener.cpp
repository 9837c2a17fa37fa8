/*
 * Hands the link to plk_open_url and turns a result of 0 into a logged warning and false.
 */
#include "platform/web/WebUrlOpener.h"

#include "platform/system/Log.h"

extern "C" int plk_open_url(const char* url);

namespace platform {

bool WebUrlOpener::Open(const std::string& url) {
    if (plk_open_url(url.c_str()) == 0) {
        Log::Warning("Could not open " + url + ": the browser refused a new tab");
        return false;
    }
    return true;
}

}  // namespace platform
