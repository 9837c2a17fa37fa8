#pragma once

#include <string>
#include <vector>

#include "items/ItemInit.h"
#include "platform/scene/Cloneable.h"
#include "platform/scene/Handle.h"

namespace plinkora {

// The stock of the three items in the preferences store ("ItemNumber_" + item number, uses
// left) and their buttons. Every item gets one use at the app's first start
// ("IsFirstTimeItem") and again at every new game reached through ResetItem.
class ItemController : public platform::Cloneable<ItemController> {
public:
    static constexpr const char* ITEMNUMBER = "ItemNumber_";
    static constexpr const char* kFirstTimeItem = "IsFirstTimeItem";

    std::vector<platform::Handle<ItemInit>> Item;
    static inline platform::Handle<ItemController> ItemControllerIns;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    void IsFirstTimeItemInit();
    void InitItem();
    void ResetItem();

    static std::string Key(int numberItem);
    // The stored count; 0 when never stored. Counts may go below 0.
    static int GetItemNumber(int numberItem);
    static void SetItemNumber(int numberItem, int numberBonus);
    static void UseItem(int numberItem);

    static constexpr int kItems = 3;
};

}  // namespace plinkora
