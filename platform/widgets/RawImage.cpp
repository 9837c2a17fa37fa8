/*
 * Describes the texture as a sprite item that is filled whole, whatever the texture is.
 */
#include "platform/widgets/RawImage.h"

namespace platform {

bool RawImage::Describe(DrawItem& item) const {
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = texture;
    item.fill = 1.0f;
    return true;
}

}  // namespace platform
