/*
 * Gives each object, copies included, its own shared cell, nulled at destruction so that handles
 * read empty.
 */
#include "platform/scene/Object.h"

namespace platform {

Object::Object() : cell_(std::make_shared<Object*>(this)) {}

Object::Object(const Object&) : cell_(std::make_shared<Object*>(this)) {}

Object::~Object() {
    *cell_ = nullptr;
}

}  // namespace platform
