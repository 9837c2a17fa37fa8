/*
 * Carries calls both ways between the C++ side and the page's JavaScript: the plk_ functions
 * declared at the top go out to the page, and the exported ones at the bottom come back from it.
 * The two halves meet in one set of handlers, bound, which Bind fills and Unbind empties. Each
 * incoming call first tests the handler it needs, so one that arrives before Bind or after Unbind
 * does nothing.
 */
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/web/WebEventSource.h"
#include "platform/web/WebRenderer.h"

extern "C" {
void plk_events_listen();
char* plk_store_snapshot();
void plk_store_commit(double batch, const char* writes);
void plk_files_sync();
void plk_page_event(const char* name, const char* detail);
double plk_page_now();
void plk_page_console(const char* line);
void plk_page_title(const char* title);
}

namespace platform {
namespace {

// The pointers in it are borrowed, so Unbind has to run before the objects they point to are
// destroyed.
WebPage::Handlers bound;
// Stays true through Unbind, so a later Bind swaps the handlers without asking the page for its
// listeners twice.
bool listening = false;

}  // namespace

void WebPage::Bind(Handlers handlers) {
    bound = std::move(handlers);
    if (!listening) plk_events_listen();
    listening = true;
}

void WebPage::Unbind() {
    bound = {};
}

std::string WebPage::StoreSnapshot() {
    char* text = plk_store_snapshot();
    std::string snapshot = text ? text : "";
    // The text is a heap block this side must release once it is copied; free accepts null.
    std::free(text);
    return snapshot;
}

WebPrefsStore::Send WebPage::StoreSender() {
    return [](std::uint64_t batch, const std::string& writes) {
        // JavaScript numbers are doubles, exact for whole numbers up to 2^53, so the id comes back
        // unchanged in plk_store_committed.
        plk_store_commit(static_cast<double>(batch), writes.c_str());
    };
}

void WebPage::SyncFiles() {
    plk_files_sync();
}

void WebPage::Tell(std::string_view name, std::string_view detail) {
    // A string_view need not end in a zero byte, so both are copied into strings that last until
    // the call returns.
    plk_page_event(std::string(name).c_str(), std::string(detail).c_str());
}

void WebPage::Console(const std::string& line) {
    plk_page_console(line.c_str());
}

void WebPage::SetTitle(const std::string& title) {
    plk_page_title(title.c_str());
}

double WebPage::Now() {
    return plk_page_now();
}

}  // namespace platform

// The page's listeners.
extern "C" {

EMSCRIPTEN_KEEPALIVE void plk_on_pointer(int phase, int pointerId, double x, double y) {
    using Phase = platform::WebEventSource::Phase;
    if (!platform::bound.events || phase < 0 || phase > 3) return;
    platform::bound.events->Pointer(static_cast<Phase>(phase), pointerId,
                                    {static_cast<float>(x), static_cast<float>(y)});
}

EMSCRIPTEN_KEEPALIVE int plk_on_key(int down, const char* key, const char* code, int shift,
                                    int ctrl, int alt, int meta) {
    if (!platform::bound.events) return 0;
    return platform::bound.events->KeyEvent(down != 0, key ? key : "", code ? code : "", shift != 0,
                                            ctrl != 0, alt != 0, meta != 0)
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void plk_on_visibility(int hidden) {
    if (!platform::bound.events) return;
    platform::bound.events->Visibility(hidden != 0);
    if (hidden && platform::bound.hidden) platform::bound.hidden();
}

EMSCRIPTEN_KEEPALIVE void plk_on_focus_lost() {
    if (platform::bound.events) platform::bound.events->FocusLost();
}

EMSCRIPTEN_KEEPALIVE void plk_on_page_hide() {
    if (platform::bound.closing) platform::bound.closing();
}

EMSCRIPTEN_KEEPALIVE void plk_on_resize() {
    if (platform::bound.renderer) {
        platform::bound.renderer->RefreshLayout();
        // RefreshLayout only measures; this makes the next Render draw even an unchanged list.
        platform::bound.renderer->Invalidate();
    }
}

EMSCRIPTEN_KEEPALIVE void plk_store_committed(double batch, int ok, const char* error) {
    if (platform::bound.store) {
        platform::bound.store->Committed(static_cast<std::uint64_t>(batch), ok != 0,
                                         error ? error : "");
    }
}

}  // extern "C"
