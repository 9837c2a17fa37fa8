// plinkora-icon SIZE FILE: paints the desktop icon at SIZE x SIZE pixels into a PNG file
// (run by the build, for the installed icon theme).
#include <charconv>
#include <iostream>
#include <string>

#include "app/AppIcon.h"
#include "platform/png/PngFile.h"

int main(int argc, char** argv) {
    int size = 0;
    const std::string text = argc == 3 ? argv[1] : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || ec != std::errc{} || end != text.data() + text.size() || size < 16 ||
        size > 1024) {
        std::cerr << "usage: plinkora-icon SIZE FILE (SIZE from 16 to 1024)\n";
        return 2;
    }
    return platform::PngFile::Write(plinkora::AppIcon::Paint(size), argv[2]) ? 0 : 1;
}
