#include "platform/media/PictureCodec.h"

namespace platform {

namespace {

// Main thread only, like the components that decode.
PictureCodec* bound = nullptr;

}  // namespace

PictureCodec* PictureCodec::Bind(PictureCodec* codec) {
    PictureCodec* before = bound;
    bound = codec;
    return before;
}

PictureCodec* PictureCodec::Bound() {
    return bound;
}

}  // namespace platform
