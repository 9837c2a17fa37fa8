// plinkora-icon SIZE FILE, built for WebAssembly and run under Node while the site is built:
// the desktop's icon, painted by the same painter and written with the page's own codec, for
// the page's manifest.
#include <charconv>
#include <iostream>
#include <string>

#include "app/AppIcon.h"
#include "platform/files/TargetFile.h"
#include "platform/web/StbPngCodec.h"

int main(int argc, char** argv) {
    int size = 0;
    const std::string text = argc == 3 ? argv[1] : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || ec != std::errc{} || end != text.data() + text.size() || size < 16 ||
        size > 1024) {
        std::cerr << "usage: plinkora-icon SIZE FILE (SIZE from 16 to 1024)\n";
        return 2;
    }
    std::string error;
    const std::optional<std::string> png =
        platform::StbPngCodec().Encode(plinkora::AppIcon::Paint(size), error);
    if (!png || !platform::TargetFile::Replace(argv[2], *png, error)) {
        std::cerr << "plinkora-icon: " << error << "\n";
        return 1;
    }
    return 0;
}
