/*
 * Saves a pixmap to disk by lending its pixels to an SDL surface and passing that to SDL_image,
 * logging any failure.
 */
#include "platform/media/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/media/SdlHandles.h"

namespace platform {

// The pitch of width * 4 means rows without padding, so pixels must hold width * height values.
bool PngFile::Write(const Pixmap& pixmap, const std::string& path) {
    // The surface only borrows the pixels; SDL_image reads them and leaves them unchanged.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixmap.pixels.data()), pixmap.width, pixmap.height, 32,
        pixmap.width * 4, SDL_PIXELFORMAT_RGBA8888));
    if (!surface) {
        Log::Error(std::string("a picture could not be prepared for ") + path + ": " +
                   SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Error("the picture could not be written to " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
