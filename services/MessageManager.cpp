#include "services/MessageManager.h"

#include <array>

#include "platform/i18n/Translations.h"
#include "platform/prefs/Prefs.h"

namespace plinkora {

namespace {

using platform::N_;

// The reminders a desktop notification shows, at most one a day.
constexpr std::array<const char*, 8> kWords = {
    // TRANSLATORS: a reminder in a desktop notification, as the game's others.
    N_("Daily Challenge: Can your clear ALL the blocks in the board? \u270A \u270A \u270A"),
    N_("Plinkora time now!!! \t\u270B \u270B \u270B"),
    N_("\u270C A day with Plinkora is a good day. Enjoy it! \u270C"),
    N_("Hello my dear \u2764. \nLet's play Plinkora now!"),
    N_("\u2B50 Daily Tip: the more line break the more score you got. Be patient!"),
    // TRANSLATORS: {0} the player's best score.
    N_("Your Hi-Score is {0}. Play and break it"),
    N_("Milions people play Puzzle Game before sleeping. Are you like them?"),
    N_("Only 50% player can pass 5000 point in the first try.\nCan you pass them?"),
};

struct Built {
    std::string best;
    std::vector<std::string> texts;
};

const Built& Texts() {
    static const Built built = [] {
        Built made{std::to_string(platform::Prefs::GetInt("BestScore", 0)), {}};
        for (const char* words : kWords)
            made.texts.push_back(platform::Translations::Fill(words, {made.best}));
        return made;
    }();
    return built;
}

}  // namespace

const std::vector<std::string>& MessageManager::message() {
    return Texts().texts;
}

std::string MessageManager::Translated(std::size_t id) {
    if (id >= kWords.size()) return {};
    return platform::Translations::Fill(platform::Translations::Tr(kWords[id]), {Texts().best});
}

}  // namespace plinkora
