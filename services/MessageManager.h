#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plinkora {

// The texts of the reminder notifications. Built once per process, the first time they are
// used; entry 5 carries the best score of that moment. The game's English: what a reminder
// shows is Translated.
class MessageManager {
public:
    static const std::vector<std::string>& message();
    // Reminder id in the language in force (its English where the catalogue has none);
    // empty past the last.
    static std::string Translated(std::size_t id);
};

}  // namespace plinkora
