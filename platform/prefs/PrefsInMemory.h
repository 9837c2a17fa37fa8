#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/prefs/PrefsBackend.h"

namespace platform {

// A store that lives and dies with the process: tests, tools, and the cache in front of disk.
class PrefsInMemory : public PrefsBackend {
public:
    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    bool Delete(std::string_view key) override;
    void Flush() override {}
    std::vector<PrefEntry> Entries() const override;

    void AppendGame(const GameRow& row) override { games_.push_back(row); }
    const std::vector<GameRow>& Games() const override { return games_; }
    void AppendEvent(const GameEvent& event) override { events_.push_back(event); }
    void ClearEvents() override { events_.clear(); }
    const std::vector<GameEvent>& Events() const override { return events_; }

    std::size_t size() const { return values_.size(); }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    std::vector<GameRow> games_;
    std::vector<GameEvent> events_;
};

}  // namespace platform
