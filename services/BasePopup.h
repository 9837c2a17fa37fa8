#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// A popup with a confirm button, a second button and a close button. Open popups form a
// stack: opening one hides the one below (it stays on the stack), closing the top brings
// back the one below it.
class BasePopup : public platform::Cloneable<BasePopup> {
public:
    // Popups in the order they were opened.
    static inline std::vector<platform::Handle<BasePopup>> StackPopup;

    platform::Handle<platform::GameObject> mainPanel;
    platform::Handle<platform::Button> buttonClose;
    platform::Handle<platform::Button> buttonYes;
    platform::Handle<platform::Button> buttonNo;
    platform::Handle<platform::Text> textYes;
    platform::Handle<platform::Text> textNo;
    // Runs whenever the popup is hidden.
    std::function<void()> callBackClose;
    std::function<void()> callBackYes;
    std::function<void()> callBackNo;

    // The top of the stack, or null.
    static BasePopup* CurrentPopup();
    static void CloseCurrentPopup();

    void Show();
    void Hide();
    void OnClickYes();
    void OnClickNo();
    void OnClickClose();

    // The buttons are wired once, at the first activation.
    void Awake() override;
    // Each activation: hides the popup on top, pushes this one and shows its panel full size.
    void OnEnable() override;
};

}  // namespace plinkora
