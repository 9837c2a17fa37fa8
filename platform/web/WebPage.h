#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/web/WebPrefsStore.h"

namespace platform {

class WebEventSource;
class WebRenderer;

// The page around the game: its listeners (pointer, touch, keys, visibility, focus, size),
// the channel the store's batches go through, the data folder's write-back, and the words
// the game says to the page's script ("first-frame", "scene", "quit"). Main thread only.
class WebPage {
public:
    struct Handlers {
        WebEventSource* events = nullptr;
        WebRenderer* renderer = nullptr;
        WebPrefsStore* store = nullptr;
        // The page has just been hidden: the app pauses now, not when frames come back.
        std::function<void()> hidden;
        // The page is going away (closed, reloaded, left).
        std::function<void()> closing;
    };

    // Starts the listeners (once) and routes them to handlers until Unbind.
    static void Bind(Handlers handlers);
    static void Unbind();

    // What the page's loader read from IndexedDB before the game started.
    static std::string StoreSnapshot();
    // Sends the store's batches to the page, which writes each in one transaction.
    static WebPrefsStore::Send StoreSender();
    // Writes the data folder back to the page's storage (soon, not at once).
    static void SyncFiles();
    // Tells the page's script (its onPlinkora handler) what happened.
    static void Tell(std::string_view name, std::string_view detail = {});
    // One message in the page's console, and the page's title.
    static void Console(const std::string& line);
    static void SetTitle(const std::string& title);
    // Milliseconds since the page was opened.
    static double Now();
};

}  // namespace platform
