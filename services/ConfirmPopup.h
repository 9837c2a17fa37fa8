#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/BasePopup.h"

namespace plinkora {

// The app's one message popup: `ConfirmPopup::Init()->ShowPopup(...)`. Created on first use
// from its template, in the current scene, above the game.
class ConfirmPopup : public platform::Cloneable<ConfirmPopup, BasePopup> {
public:
    using Callback = std::function<void()>;

    static inline platform::Handle<ConfirmPopup> _instance;
    static constexpr std::string_view path = "Popup/ConfirmPopup";

    platform::Handle<platform::Text> textTitle;
    platform::Handle<platform::Text> textMessage;

    // The live popup (made from the template when there is none), made visible.
    static ConfirmPopup* Init();

    // An empty label reads "Yes" (confirm) or "No" (second button).
    void ShowPopup(const std::string& title, const std::string& message, Callback callBackYes,
                   Callback callBackNo, const std::string& stringYes, const std::string& stringNo,
                   Callback callBackClose, bool isShowClose, bool isShowNo);
    void ShowPopupYesNoWithClose(const std::string& title, const std::string& message,
                                 Callback callBackYes, Callback callBackNo,
                                 const std::string& stringYes, const std::string& stringNo,
                                 Callback callBackClose);
    void ShowPopupConfirmWithClose(const std::string& title, const std::string& message,
                                   Callback callBackYes, Callback callBackNo,
                                   const std::string& stringYes, const std::string& stringNo,
                                   Callback callBackClose);
    void ShowConfirmBox(const std::string& title, const std::string& message, Callback callBackYes,
                        Callback callBackNo, const std::string& stringYes,
                        const std::string& stringNo, Callback callBackClose);

private:
    // The template: a shade over the whole window that takes every touch, and the panel.
    static ConfirmPopup* Instantiate();
};

}  // namespace plinkora
