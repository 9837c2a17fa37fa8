/*
 * Turns the game's English words into the language in force, or gives them back unchanged when no
 * translation is found. The language, its catalogue and a count of changes are shared by the whole
 * process and change together in Use. InEnglish hides the catalogue for the length of one call and
 * leaves those three as they are.
 */
#include "platform/i18n/Translations.h"

#include <utility>

namespace platform {

namespace {

const Language* inForce = nullptr;
std::optional<Catalogue> catalogue;
std::uint64_t generation = 0;
// Set while InEnglish runs: every look-up finds nothing.
int english = 0;

}  // namespace

void Translations::Use(const Language& language, std::optional<Catalogue> words) {
    // Just the address is kept, so the language must live as long as it is in force, as the
    // entries of Languages do.
    inForce = &language;
    catalogue = std::move(words);
    ++generation;
}

const Language& Translations::InForce() {
    return inForce ? *inForce : Languages::English();
}

std::uint64_t Translations::Generation() {
    return generation;
}

const std::string* Translations::Find(std::string_view words) {
    if (english > 0 || !catalogue) return nullptr;
    return catalogue->Find(words);
}

std::string Translations::Tr(std::string_view words) {
    const std::string* found = Find(words);
    return found ? *found : std::string(words);
}

std::string Translations::TrN(std::string_view singular, std::string_view plural, std::uint64_t n) {
    if (english == 0 && catalogue) {
        if (const std::string* found = catalogue->FindPlural(singular, n)) return *found;
    }
    return std::string(n == 1 ? singular : plural);
}

std::string Translations::Fill(std::string_view pattern,
                               std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (k < values.size()) {
                out.append(values.begin()[k]);
                // The loop's own ++i passes the third character. The inserted value is not
                // scanned, so a "{1}" inside it stays.
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

std::string Translations::InEnglish(const std::function<std::string()>& words) {
    struct Scope {
        // A count rather than a flag lets calls nest, and the destructor takes it back even when
        // words() throws.
        Scope() { ++english; }
        ~Scope() { --english; }
    } scope;
    return words();
}

}  // namespace platform
