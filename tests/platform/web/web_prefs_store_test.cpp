// The browser store's memory side: what it reads from the page's snapshot, the batches it
// sends (one out at a time, each a frame's end), and what it does when the browser refuses
// one. A small stand-in for IndexedDB applies the batches as the page does, so a reload is
// a snapshot of what landed.
#include "platform/web/WebPrefsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

using json = nlohmann::json;

// What the page keeps in IndexedDB, applied the way the page applies a batch, and read
// back into a snapshot the way the page reads it before the game starts.
struct Database {
    // Each value is the whole [key, type, value] entry, not the bare value, so Snapshot can hand
    // it back unchanged.
    std::map<std::string, json> values;
    std::vector<json> games;
    std::vector<json> events;

    // A batch must carry both "values" and "rows", even when one is empty: operator[] on a const
    // json does not add a missing key. Malformed text makes json::parse throw, which fails the
    // test.
    void Apply(const std::string& writes) {
        const json batch = json::parse(writes);
        for (const json& v : batch["values"]) {
            // An entry with a key alone, such as ["Old"], is a deletion; a longer one replaces
            // what the key held.
            if (v.size() == 1) {
                values.erase(v[0].get<std::string>());
            } else {
                values[v[0].get<std::string>()] = v;
            }
        }
        // Rows take effect in the order sent: a "clear" drops the events before it, keeps those
        // after it and leaves the games alone.
        for (const json& r : batch["rows"]) {
            if (r[0] == "game") games.push_back(r[1]);
            if (r[0] == "event") events.push_back(r[1]);
            if (r[0] == "clear") events.clear();
        }
    }
    std::string Snapshot(const char* state = "ready") const {
        json v = json::array();
        for (const auto& [key, entry] : values)
            v.push_back(entry);
        return json{{"state", state}, {"values", v}, {"games", games}, {"events", events}}.dump();
    }
};

// The page's side of one store: batches queue until the test answers them.
struct Page {
    Database db;
    std::vector<std::pair<std::uint64_t, std::string>> out;
    // The callback holds `this`, so the page must stay in place and outlive its stores; the tests
    // declare it first for that. It only queues, so a store sees no answer while it is still
    // inside Commit or Flush.
    WebPrefsStore::Send Sender() {
        return [this](std::uint64_t batch, const std::string& writes) {
            out.emplace_back(batch, writes);
        };
    }
    // Lands (or refuses) the oldest batch out.
    void Answer(WebPrefsStore& store, bool ok, const char* error = "") {
        ASSERT_FALSE(out.empty());
        // The pair is copied out because erasing the front of the vector would invalidate a
        // reference to it.
        const auto [batch, writes] = out.front();
        out.erase(out.begin());
        // A refused batch leaves the database untouched, as an aborted transaction would. A good
        // one is applied before the store hears of it.
        if (ok) db.Apply(writes);
        store.Committed(batch, ok, error);
    }
};

GameEvent Drop(char piece, int row, int column, std::uint64_t high, std::uint64_t low) {
    GameEvent e;
    e.kind = GameEvent::Kind::Drop;
    e.at = 1'700'000'000;
    e.piece = piece;
    e.row = row;
    e.column = column;
    e.tray = "iLo";
    e.lines = 1;
    e.boardHigh = high;
    e.boardLow = low;
    return e;
}

// Copies the bit pattern instead of converting the number: 0x3f800000 gives 1.0f, not
// 1065353216.0f.
float FromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(WebPrefsStore, WhatLandedComesBackExactlyAfterAReload) {
    Page page;
    {
        WebPrefsStore store(page.db.Snapshot(), page.Sender());
        ASSERT_TRUE(store.durable());
        ASSERT_TRUE(store.loaded());
        store.Set("SCORE", 1234);
        // These floats are the ones a decimal JSON number could spoil: 0.1f needs enough digits,
        // NaN has no JSON form, and the smallest denormal and the sign of zero are easily lost.
        // The snapshot carries a float as its bits, an unsigned integer.
        store.Set("Volume", 0.1f);
        store.Set("NaN", std::numeric_limits<float>::quiet_NaN());
        store.Set("Tiny", std::numeric_limits<float>::denorm_min());
        store.Set("Minus", -0.0f);
        store.Set("Name", std::string("caf\xc3\xa9 \"quoted\"\n"));
        store.Set("Low", std::numeric_limits<std::int32_t>::min());
        // Both board halves need all 64 bits. A JavaScript number is exact only up to 53, so the
        // snapshot carries them as hex text.
        store.AppendEvent(Drop('i', 2, 3, ~0ull, 0x8000000000000001ull));
        GameRow game{1, 2, 10, 990, 40, 12, 3, true, 2};
        store.AppendGame(game);
        EXPECT_TRUE(store.Commit());
        page.Answer(store, true);
        EXPECT_FALSE(store.unsaved());
    }
    WebPrefsStore reloaded(page.db.Snapshot(), page.Sender());
    EXPECT_EQ(reloaded.skipped(), 0);
    EXPECT_EQ(std::get<std::int32_t>(*reloaded.Find("SCORE")), 1234);
    EXPECT_EQ(std::get<float>(*reloaded.Find("Volume")), 0.1f);
    // NaN compares unequal to itself, and -0.0f equal to 0.0f, so these two need isnan and signbit
    // where the others use ==.
    EXPECT_TRUE(std::isnan(std::get<float>(*reloaded.Find("NaN"))));
    EXPECT_EQ(std::get<float>(*reloaded.Find("Tiny")), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::signbit(std::get<float>(*reloaded.Find("Minus"))));
    EXPECT_EQ(std::get<std::string>(*reloaded.Find("Name")), "caf\xc3\xa9 \"quoted\"\n");
    EXPECT_EQ(std::get<std::int32_t>(*reloaded.Find("Low")),
              std::numeric_limits<std::int32_t>::min());
    ASSERT_EQ(reloaded.Events().size(), 1u);
    EXPECT_EQ(reloaded.Events()[0], Drop('i', 2, 3, ~0ull, 0x8000000000000001ull));
    ASSERT_EQ(reloaded.Games().size(), 1u);
    EXPECT_EQ(reloaded.Games()[0], (GameRow{1, 2, 10, 990, 40, 12, 3, true, 2}));
}

TEST(WebPrefsStore, EachCommitIsOneBatchOfTheFramesWritesAndOnlyOneIsOut) {
    Page page;
    // Put straight into the database, so the store starts with a saved value and nothing waiting
    // to be sent.
    page.db.values["Old"] = json::array({"Old", "int", 1});
    WebPrefsStore store(page.db.Snapshot(), page.Sender());
    EXPECT_TRUE(store.Commit());
    EXPECT_TRUE(page.out.empty()) << "nothing changed, nothing sent";

    // A drop: its cells, score and events in one frame.
    store.Set("NumberImageSquare_0_0", 3);
    store.Set("SCORE", 10);
    store.Delete("Old");
    store.AppendEvent(Drop('.', 0, 0, 0, 1));
    ASSERT_TRUE(store.Commit());
    ASSERT_EQ(page.out.size(), 1u);
    const json first = json::parse(page.out[0].second);
    // Three entries: the cell, the score and the one-element deletion of "Old".
    EXPECT_EQ(first["values"].size(), 3u);
    EXPECT_EQ(first["rows"].size(), 1u);

    // Two more frames while the first batch is out: they wait, and go together.
    store.Set("SCORE", 20);
    store.ClearEvents();
    EXPECT_FALSE(store.Commit());
    store.Set("SCORE", 30);
    store.AppendEvent(Drop('o', 1, 1, 0, 2));
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(page.out.size(), 1u);
    EXPECT_TRUE(store.committing());
    EXPECT_TRUE(store.unsaved());
    page.Answer(store, true);
    // The answer settles only what the first batch held. The later changes stay unsaved, and it
    // takes the next Commit, not the answer, to send them.
    EXPECT_TRUE(store.unsaved());
    ASSERT_TRUE(store.Commit());
    ASSERT_EQ(page.out.size(), 1u);
    const json second = json::parse(page.out[0].second);
    // Values are merged by key, so the 20 is overwritten by 30 and not sent; rows are kept in
    // order. Were the clear to follow the event, the new drop would be wiped as well.
    EXPECT_EQ(second["values"], json::parse(R"([["SCORE", "int", 30]])"));
    EXPECT_EQ(second["rows"][0], json::parse(R"(["clear"])"));
    EXPECT_EQ(second["rows"][1][0], "event");
    page.Answer(store, true);
    EXPECT_FALSE(store.unsaved());

    WebPrefsStore reloaded(page.db.Snapshot(), page.Sender());
    EXPECT_EQ(reloaded.Find("Old"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*reloaded.Find("SCORE")), 30);
    ASSERT_EQ(reloaded.Events().size(), 1u);
    EXPECT_EQ(reloaded.Events()[0].piece, 'o');
}

TEST(WebPrefsStore, ARefusedBatchGoesAgainBeforeWhatCameAfterIt) {
    Page page;
    WebPrefsStore store(page.db.Snapshot(), page.Sender());
    store.Set("SCORE", 10);
    store.AppendEvent(Drop('i', 0, 0, 0, 1));
    ASSERT_TRUE(store.Commit());
    store.Set("SCORE", 20);
    store.AppendEvent(Drop('o', 1, 1, 0, 2));
    // The refused writes have to be merged back under those made since: the newer SCORE wins, and
    // the older event stays in front.
    page.Answer(store, false, "QuotaExceededError");
    EXPECT_EQ(store.SaveProblem(), "the browser's storage is full");
    EXPECT_TRUE(store.unsaved());

    // Play goes on; saving is tried again every kRetryEvery frames, not every frame.
    for (int frame = 1; frame < WebPrefsStore::kRetryEvery; ++frame)
        EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(page.out.empty());
    ASSERT_TRUE(store.Commit());
    ASSERT_EQ(page.out.size(), 1u);
    const json retry = json::parse(page.out[0].second);
    EXPECT_EQ(retry["values"], json::parse(R"([["SCORE", "int", 20]])"));
    ASSERT_EQ(retry["rows"].size(), 2u);
    // The indexes pick the row, its payload after the "event" tag, and the piece in that payload.
    EXPECT_EQ(retry["rows"][0][1][2], "i");
    EXPECT_EQ(retry["rows"][1][1][2], "o");

    page.Answer(store, false, "UnknownError");
    EXPECT_EQ(store.SaveProblem(), "the browser refused to save (UnknownError)");
    store.Flush();  // the page is being hidden: no waiting for the retry
    ASSERT_EQ(page.out.size(), 1u);
    page.Answer(store, true);
    EXPECT_EQ(store.SaveProblem(), "");
    EXPECT_FALSE(store.unsaved());
    WebPrefsStore reloaded(page.db.Snapshot(), page.Sender());
    // Drop 'i' was sent three times and 'o' twice, but only the last batch landed, so each is
    // stored once.
    ASSERT_EQ(reloaded.Events().size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(*reloaded.Find("SCORE")), 20);

    store.Committed(99, true, "");  // an answer for no batch changes nothing
    EXPECT_FALSE(store.unsaved());
}

TEST(WebPrefsStore, AStoreThatIsNotKeptSaysWhyAndSendsNothing) {
    struct Case {
        const char* snapshot;
        const char* problem;
        bool inUse;
        bool shown;  // the saved values are read
    };
    // An unknown state, "sideways", gives the same problem text as unparsable JSON, but its values
    // are still read, as they are for "newer".
    const Case cases[] = {
        {R"({"state": "refused", "problem": "SecurityError"})",
         "the browser keeps no storage for this page", false, false},
        {R"({"state": "in-use"})", "Plinkora is open in another tab", true, false},
        {R"({"state": "newer", "values": [["SCORE", "int", 7]]})",
         "the saved game is from a newer Plinkora", false, true},
        {R"(not json)", "the browser's storage could not be read", false, false},
        {R"({"state": "sideways", "values": [["SCORE", "int", 7]]})",
         "the browser's storage could not be read", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snapshot);
        Page page;
        WebPrefsStore store(c.snapshot, page.Sender());
        EXPECT_FALSE(store.durable());
        EXPECT_EQ(store.inUse(), c.inUse);
        EXPECT_EQ(store.SaveProblem(), c.problem);
        EXPECT_EQ(store.Find("SCORE") != nullptr, c.shown);
        EXPECT_EQ(store.loaded(), c.shown);
        EXPECT_FALSE(store.unsaved());
        // Changes still work in memory; neither Commit nor Flush sends them, so `unsaved` turns
        // true and stays so.
        store.Set("SCORE", 1);
        store.AppendEvent(Drop('i', 0, 0, 0, 0));
        EXPECT_FALSE(store.Commit());
        store.Flush();
        EXPECT_TRUE(page.out.empty());
        EXPECT_TRUE(store.unsaved()) << "the run's changes are not in the browser";
        EXPECT_EQ(std::get<std::int32_t>(*store.Find("SCORE")), 1) << "play goes on";
    }
}

TEST(WebPrefsStore, EntriesOfAnotherShapeAreLeftOutAndTheRestRead) {
    const char* snapshot = R"({"state": "ready",
      "values": [["Good", "int", 5], ["Big", "int", 2147483648], ["Frac", "int", 1.5],
                 ["Flt", "float", 1065353216], ["BadFlt", "float", -1], ["Str", "string", 3],
                 ["Short", "int"], [7, "int", 1], ["Kind", "bool", true]],
      "games": [[10, 1, 2, 30, 4, 5, 0, 0, 1], [10, 1, 2], "x"],
      "events": [[1, 5, "i", 0, 0, "iLo", 1, "ff", "0"], [9, 5, "i", 0, 0, "", 0, "0", "0"],
                 [1, 5, "ab", 0, 0, "", 0, "0", "0"], [1, 5, "i", 0, 0, "", 0, "xyz", "0"],
                 [1, 5, "i", 0, 0, "", 0, "00000000000000001", "0"]]})";
    Page page;
    WebPrefsStore store(snapshot, page.Sender());
    EXPECT_TRUE(store.durable());
    // Of nine values only "Good" and "Flt" fit: 2147483648 is one past the int range, and the
    // others have a wrong type, length or key. Two games are not full rows. Four events fail on
    // the leading 9, a two-letter piece, non-hex text, and 17 hex digits where 64 bits take at
    // most 16.
    EXPECT_EQ(store.skipped(), 7 + 2 + 4);
    ASSERT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(*store.Find("Good")), 5);
    EXPECT_EQ(std::get<float>(*store.Find("Flt")), FromBits(0x3f800000));
    EXPECT_EQ(store.Games().size(), 1u);
    ASSERT_EQ(store.Events().size(), 1u);
    EXPECT_EQ(store.Events()[0].boardHigh, 0xffu);
    // Entries left out are not queued for deletion either, so loading alone leaves the browser's
    // copy as it was.
    EXPECT_FALSE(store.unsaved()) << "reading writes nothing back";
}

}  // namespace
}  // namespace platform
