#pragma once

#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"

namespace plinkora {

// The settings panel's reminders switch: it turns the reminders setting (kept by
// NotificationController) off and on, and its icon shows the state.
class ReminderSwitch : public platform::Cloneable<ReminderSwitch> {
public:
    platform::Handle<platform::Image> icon;
    platform::Sprite onSprite;
    platform::Sprite offSprite;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    static bool RemindersOn();
    void OnButtonReminders();
    void ShowState();
};

}  // namespace plinkora
