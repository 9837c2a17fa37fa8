// An object drawn on top (the dragged piece) comes after everything else in the draw list,
// kept objects included, with the geometry it has in place; hit testing keeps the hierarchy.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/DrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

std::vector<int> Pictures(const DrawList& list) {
    std::vector<int> order;
    for (const DrawItem& item : list)
        order.push_back(item.sprite.index);
    return order;
}

TEST(DrawOnTop, ComesAfterEveryOtherObjectWhileSetAndGoesBackAfter) {
    Runtime runtime;
    GameObject* canvas = GameObject::Create("canvas");
    canvas->localPosition = {10, 20, 0};
    canvas->SetLocalScale(2);
    GameObject* piece = GameObject::Create("piece", canvas);
    piece->localPosition = {5, 0, 0};
    piece->size = {10, 10};
    piece->AddComponent<Image>(Sprite{1});
    GameObject* cell = GameObject::Create("cell", piece);
    cell->size = {4, 4};
    cell->AddComponent<Image>(Sprite{2});
    GameObject* items = GameObject::Create("items", canvas);
    items->size = {10, 10};
    items->localPosition = {5, 0, 0};
    items->AddComponent<Image>(Sprite{3});
    GameObject* banner = GameObject::Create("banner");
    Object::DontDestroyOnLoad(banner);
    banner->size = {100, 10};
    banner->AddComponent<Image>(Sprite{4});
    runtime.Frame();

    DrawList list;
    runtime.BuildDrawList(list);
    EXPECT_EQ(Pictures(list), (std::vector<int>{1, 2, 3, 4}));

    piece->drawOnTop = true;
    runtime.BuildDrawList(list);
    ASSERT_EQ(Pictures(list), (std::vector<int>{3, 4, 1, 2}));
    // Where it stands under its scaled parent, as before.
    EXPECT_FLOAT_EQ(list[2].center.x, 20.0f);
    EXPECT_FLOAT_EQ(list[2].center.y, 20.0f);
    EXPECT_FLOAT_EQ(list[2].size.x, 20.0f);
    // Touches still go by the hierarchy: the later sibling is hit first.
    EXPECT_EQ(runtime.HitTest({20, 20}), items);

    piece->drawOnTop = false;
    runtime.BuildDrawList(list);
    EXPECT_EQ(Pictures(list), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace platform
