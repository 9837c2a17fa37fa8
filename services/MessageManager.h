#pragma once

#include <string>
#include <vector>

namespace plinkora {

// The texts of the reminder notifications. Built once per process, the first time they are
// used; entry 5 carries the best score of that moment.
class MessageManager {
public:
    static const std::vector<std::string>& message();
};

}  // namespace plinkora
