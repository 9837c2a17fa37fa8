#include "services/MessageManager.h"

#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScope.h"

namespace plinkora {
namespace {

// In a process of its own: the list is built once, at its first use.
TEST(MessageManager, TextsWithTheBestScoreOfTheFirstUse) {
    platform::PrefsScope prefs;
    platform::Prefs::SetInt("BestScore", 1234);
    const auto& texts = MessageManager::message();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5], "Your Hi-Score is 1234. Play and break it");
    EXPECT_EQ(texts[1], "Plinkora time now!!! \t\xE2\x9C\x8B \xE2\x9C\x8B \xE2\x9C\x8B");
    EXPECT_EQ(texts[3], "Hello my dear \xE2\x9D\xA4. \nLet's play Plinkora now!");
    EXPECT_EQ(texts[7],
              "Only 50% player can pass 5000 point in the first try.\nCan you pass them?");
    platform::Prefs::SetInt("BestScore", 99);
    EXPECT_EQ(MessageManager::message()[5], "Your Hi-Score is 1234. Play and break it");
}

}  // namespace
}  // namespace plinkora
