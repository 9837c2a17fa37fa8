#include "services/MessageManager.h"

#include "platform/prefs/Prefs.h"

namespace plinkora {

const std::vector<std::string>& MessageManager::message() {
    static const std::vector<std::string> texts = {
        "Daily Challenge: Can your clear ALL the blocks in the board? \u270A \u270A \u270A",
        "Plinkora time now!!! \t\u270B \u270B \u270B",
        "\u270C A day with Plinkora is a good day. Enjoy it! \u270C",
        "Hello my dear \u2764. \nLet's play Plinkora now!",
        "\u2B50 Daily Tip: the more line break the more score you got. Be patient!",
        "Your Hi-Score is " + std::to_string(platform::Prefs::GetInt("BestScore", 0)) +
            ". Play and break it",
        "Milions people play Puzzle Game before sleeping. Are you like them?",
        "Only 50% player can pass 5000 point in the first try.\nCan you pass them?",
    };
    return texts;
}

}  // namespace plinkora
