#pragma once

#include "platform/Cloneable.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Sprite.h"

namespace plinkora {

// The settings panel's reminders switch: "NOTIFICATIONS_OFF" 1 keeps the app from
// scheduling its reminder notifications; 0 or absent lets it. Its icon shows the state.
class ReminderSwitch : public platform::Cloneable<ReminderSwitch> {
public:
    static constexpr const char* kKey = "NOTIFICATIONS_OFF";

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
