#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/prefs/PrefsStore.h"

namespace platform {

// The app's preferences in the browser's IndexedDB, one database per board size, with the
// desktop store's guarantees. The page reads the whole database (values, finished games,
// the game in progress's events) before the game starts and hands it over as a snapshot;
// from then on reads come from memory and a write is visible at once. Commit (once a frame)
// sends everything changed since the last commit as one batch, which the page writes in ONE
// IndexedDB transaction (durability strict), so a frame's writes land whole or not at all
// and are on disk once the transaction completes. One batch is out at a time: what later
// frames change waits and goes with the next, so batches land in order and each is a state
// the game was in at the end of a frame. A batch the browser refuses (storage full) comes
// back: its keys and rows are sent again with the next, and the problem shows until one
// lands.
//
// The snapshot's state says how the page found the storage: "ready" (writes are kept),
// "newer" (a newer build's database: its values are shown, nothing is written), "refused"
// (no storage for the page: the values live in memory for this run) or "in-use" (another
// tab holds the store; this one neither reads nor writes it). Main thread only.
class WebPrefsStore final : public PrefsStore {
public:
    // Hands a batch to the page; its answer comes back through Committed.
    using Send = std::function<void(std::uint64_t batch, const std::string& writes)>;

    // name is the database's, for the lines a player or a log reads.
    WebPrefsStore(std::string_view snapshot, Send send, std::string name = "IndexedDB");
    WebPrefsStore(const WebPrefsStore&) = delete;
    WebPrefsStore& operator=(const WebPrefsStore&) = delete;

    // "plinkora-N": each board size keeps its own store, as on the desktop.
    static std::string DatabaseName(int boardSize);
    // Commits skipped between two attempts while saving fails: half a second of frames.
    static constexpr int kRetryEvery = 30;

    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    bool Delete(std::string_view key) override;
    // Sends what is waiting at once, throttle or not (the page is being hidden or closed).
    void Flush() override;
    std::vector<PrefEntry> Entries() const override;
    std::string SaveProblem() const override { return problem_; }
    void AppendGame(const GameRow& row) override;
    const std::vector<GameRow>& Games() const override { return values_.Games(); }
    void AppendEvent(const GameEvent& event) override;
    void ClearEvents() override;
    const std::vector<GameEvent>& Events() const override { return values_.Events(); }

    // The frame's commit: false while nothing could be sent (a batch is still out, saving
    // fails and this frame does not retry, or the store is not kept).
    bool Commit() override;
    // The page's answer for a batch: error names the browser's reason when it failed.
    void Committed(std::uint64_t batch, bool ok, std::string_view error);

    bool durable() const override { return durable_; }
    bool inUse() const override { return inUse_; }
    bool loaded() const override { return loaded_; }
    // The IndexedDB database's name.
    std::string Describe() const override { return name_; }
    // A batch is out, waiting for its transaction.
    bool committing() const { return inFlight_.has_value(); }
    // Changes this run made that are not in the browser's storage yet.
    bool unsaved() const override;
    std::size_t dirtyCount() const { return dirty_.size(); }
    // Entries of the snapshot left out because they were not of a shape this store writes.
    int skipped() const { return skipped_; }

private:
    using Row = std::variant<GameRow, GameEvent, std::monostate>;
    struct Batch {
        std::uint64_t id = 0;
        std::set<std::string, std::less<>> keys;
        std::vector<Row> rows;
    };

    void Load(std::string_view snapshot);
    bool SendNow();
    void MarkDirty(std::string_view key);

    Send send_;
    std::string name_;
    PrefsInMemory values_;
    std::set<std::string, std::less<>> dirty_;
    std::vector<Row> pending_;
    std::optional<Batch> inFlight_;
    std::uint64_t nextBatch_ = 1;
    std::string problem_;
    int skipped_ = 0;
    int skippedCommits_ = 0;
    bool durable_ = false;
    bool inUse_ = false;
    bool loaded_ = false;
    bool changed_ = false;
    bool failing_ = false;
};

}  // namespace platform
