/*
 * Makes a scene's template holder on first request and hands out the same root afterwards.
 */
#include "platform/scene/Scene.h"

#include <utility>

#include "platform/scene/GameObject.h"

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::TemplateRoot() {
    if (templates_) return templates_;
    std::unique_ptr<GameObject> holder(new GameObject());
    holder->name = "Templates";
    // Switched off before it is adopted, so it joins the scene inactive.
    holder->activeSelf_ = false;
    templates_ = holder.get();
    GameObject::AdoptRoot(*this, std::move(holder));
    return templates_;
}

}  // namespace platform
