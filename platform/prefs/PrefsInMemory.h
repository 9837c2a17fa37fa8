#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace platform {

// A store that lives and dies with the process: tests, tools, hosts that keep nothing, and
// the cache in front of disk. It never meant to persist, so nothing is ever unsaved.
class PrefsInMemory : public PrefsStore {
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

    bool Commit() override { return true; }
    bool inUse() const override { return false; }
    bool durable() const override { return false; }
    bool loaded() const override { return true; }
    bool unsaved() const override { return false; }
    std::string Describe() const override { return "memory"; }

    std::size_t size() const { return values_.size(); }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    std::vector<GameRow> games_;
    std::vector<GameEvent> events_;
};

}  // namespace platform
