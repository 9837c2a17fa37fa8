// The switch between board sizes on any store: it goes through the store interface alone, so
// the in-memory stores of a host that keeps nothing switch as the desktop's files do.
#include "app/BoardSwitch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BoardSizeChoice.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsInMemory.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"
#include "tests/support/TempDir.h"

namespace plinkora {
namespace {

// A store that says whether another game holds it and counts its flushes where they outlive
// it.
class Store final : public platform::PrefsInMemory {
public:
    Store(std::string name, bool held, std::map<std::string, int>& flushes)
        : name_(std::move(name)), held_(held), flushes_(flushes) {}
    bool inUse() const override { return held_; }
    void Flush() override { ++flushes_[name_]; }
    std::string Describe() const override { return name_; }

private:
    std::string name_;
    bool held_;
    std::map<std::string, int>& flushes_;
};

class BoardSwitchTest : public ::testing::Test {
protected:
    BoardSwitchTest() {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        auto first = std::make_unique<Store>("store-10", false, flushes);
        ten = first.get();
        store = std::move(first);
        before = platform::Binding<platform::PrefsBackend>::Exchange(store.get());
        platform::SceneManager::Register(KestrelScene::kName, [](platform::Scene&) {});
        platform::SceneManager::LoadScene(KestrelScene::kName);
        runtime.Frame();
    }
    ~BoardSwitchTest() override { platform::Binding<platform::PrefsBackend>::Exchange(before); }

    // The frame's end, as the app runs it: the commit, then the switch.
    void Frame(BoardSwitch& boardSwitch) {
        runtime.Frame();
        store->Commit();
        boardSwitch.AfterFrame();
    }
    std::string Active() const { return platform::SceneManager::GetActiveScene().name(); }

    plinkora_test::TempDir config;
    platform::Runtime runtime;
    std::map<std::string, int> flushes;
    BoardSwitch::Store store;
    Store* ten = nullptr;
    platform::PrefsBackend* before = nullptr;
    std::map<int, bool> held;
    std::vector<int> opened;
    std::vector<int> registered;
    BoardSwitch::OpenStore open = [this](int size) -> BoardSwitch::Store {
        opened.push_back(size);
        return std::make_unique<Store>("store-" + std::to_string(size), held[size], flushes);
    };
};

TEST_F(BoardSwitchTest, RefusesWhatCannotBeAndSwitchesStoreAndSceneOverTwoFrames) {
    BoardSwitch boardSwitch(
        store, 10, open, [this](int size) { registered.push_back(size); }, config.path());
    EXPECT_EQ(boardSwitch.Request(12), "There is no 12 \xC3\x97 12 board.");
    EXPECT_EQ(boardSwitch.Request(10), "");
    EXPECT_TRUE(opened.empty());
    held[8] = true;
    EXPECT_EQ(boardSwitch.Request(8), "The 8 \xC3\x97 8 board is open in another Plinkora.");
    EXPECT_EQ(boardSwitch.size(), 10);

    held[8] = false;
    EXPECT_EQ(boardSwitch.Request(8), "");
    // The frame of the request ends with the main scene let go, its writes in the old store.
    platform::Prefs::SetInt("written", 1);
    Frame(boardSwitch);
    EXPECT_EQ(&platform::Prefs::Backend(), ten);
    EXPECT_EQ(flushes["store-10"], 0);
    // The next frame shows the scene of nothing, and ends handing over: the old store
    // flushed and gone, the new one bound and the main scene built again for the new size,
    // which the next start opens.
    runtime.Frame();
    EXPECT_EQ(Active(), BoardSwitch::kBetweenScene);
    store->Commit();
    boardSwitch.AfterFrame();
    EXPECT_EQ(flushes["store-10"], 1);
    EXPECT_EQ(boardSwitch.size(), 8);
    EXPECT_EQ(store->Describe(), "store-8");
    EXPECT_EQ(&platform::Prefs::Backend(), store.get());
    EXPECT_FALSE(platform::Prefs::HasKey("written"));
    EXPECT_EQ(registered, (std::vector<int>{8}));
    EXPECT_EQ(BoardSizeChoice::Read(config.path()), 8);
    runtime.Frame();
    EXPECT_EQ(Active(), KestrelScene::kName);
}

}  // namespace
}  // namespace plinkora
