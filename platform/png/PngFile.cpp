/*
 * Encodes a pixmap in memory first and replaces the file only once that has succeeded, so a failed
 * encoding leaves the target untouched. Either failure is logged and returned as false.
 */
#include "platform/png/PngFile.h"

#include "platform/files/TargetFile.h"
#include "platform/png/PngCodec.h"
#include "platform/system/Log.h"

namespace platform {

bool PngFile::Write(const Pixmap& pixmap, const std::string& path) {
    std::string error;
    const std::optional<std::string> png = PngCodec().Encode(pixmap, error);
    if (!png) {
        Log::Error("a picture could not be prepared for " + path + ": " + error);
        return false;
    }
    if (!TargetFile::Replace(path, *png, error)) {
        Log::Error("the picture is not written: " + error);
        return false;
    }
    return true;
}

}  // namespace platform
