/*
 * Passes each call straight to the page's script and keeps no state of its own.
 */
#include "platform/web/JsNotifier.h"

extern "C" {
int plk_notify_allowed();
void plk_notify_after(int id, double seconds, const char* title, const char* message);
void plk_notify_cancel();
}

namespace platform {

bool JsNotifier::Allowed() {
    return plk_notify_allowed() != 0;
}

void JsNotifier::ShowAfter(int identifier, double delaySeconds, const std::string& title,
                           const std::string& message) {
    // These pointers last only as long as the caller's strings, so the script must copy the text
    // before waiting.
    plk_notify_after(identifier, delaySeconds, title.c_str(), message.c_str());
}

void JsNotifier::CancelAll() {
    plk_notify_cancel();
}

}  // namespace platform
