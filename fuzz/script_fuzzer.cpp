// The script reader on arbitrary bytes: it either refuses them with a message or gives
// steps within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = plinkora::Script::Parse(text, error);
    if (!script && error.empty()) std::abort();
    if (script && script->steps.size() > plinkora::Script::kMaxSteps) std::abort();
    return 0;
}
