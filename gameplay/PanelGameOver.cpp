/*
 * Runs the panel that closes a game: the score counts up, then the buttons appear, and a full
 * banner is requested after a delay. OnEnable resets the whole run, and Update advances it frame
 * by frame until the count reaches its target. Continue and GoHome both hide the panel, unblock
 * touches, clear the stored game-over flag and end by asking the game controller for a deal. The
 * stored continue mark decides both whether the continue button is shown and whether pressing it
 * does anything.
 */
#include "gameplay/PanelGameOver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "board/PieceManager.h"
#include "board/SquareController.h"
#include "context/Context.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRecorder.h"
#include "gameplay/HomeOverlay.h"
#include "gameplay/ScoreManager.h"
#include "platform/i18n/Translations.h"
#include "platform/motion/Tweens.h"
#include "platform/prefs/Prefs.h"
#include "platform/routines/Time.h"
#include "platform/routines/Wait.h"
#include "platform/system/CharConv.h"
#include "platform/system/Log.h"
#include "services/DataManager.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

// A score is a whole number: its digits, never an exponent (the shortest float text of
// 100000 is "1e+05"). Anything else keeps the shortest text that reads back the same.
std::string FloatText(float value) {
    // The bound keeps the cast within range of long long and turns away infinity; NaN fails the
    // first test. So 250 gives "250", while 0.5 takes the path below.
    if (value == std::floor(value) && std::fabs(value) < 1e15f)
        return std::to_string(static_cast<long long>(value));
    std::array<char, 32> buffer{};
    const auto result = platform::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    // No terminating zero is relied on: the end pointer from the conversion sets the length.
    return std::string(buffer.data(), result.ptr);
}

// Besides letting presses through, this gives the keyboard tray its pieces back, since it refuses
// them while this target is on.
void StopBlockingTouches() {
    if (GameController* game = GameController::GameControllerIns.get(); game && game->pnRaycast) {
        game->pnRaycast->raycastTarget = false;
    }
}

}  // namespace

// A handle to another object that is added to the panel belongs here as well, or a cloned panel
// would go on pointing at the source's object.
void PanelGameOver::RemapReferences(const platform::CloneMap& map) {
    map.Remap(homeController);
    map.Remap(buttons);
    map.Remap(textHScore);
    map.Remap(textScore);
    map.Remap(buttonContinue);
    for (auto& hidden : hiddenWhileOpen)
        map.Remap(hidden);
}

// The same panel may open many times, so everything Update reads is set afresh here, and the
// buttons stay hidden until the count is over.
void PanelGameOver::OnEnable() {
    if (buttons) buttons->SetActive(false);
    isShowAds = false;
    currentScore = 0.0f;
    targetScore = static_cast<float>(platform::Prefs::GetInt(SavedGameKeys::kScore));
    const ScoreManager* score = ScoreManager::ScoreManagerIns.get();
    bestToBeat = score ? score->BestToBeat() : platform::Prefs::GetInt(SavedGameKeys::kBestScore);
    newBest = false;
    ShowBest();
    if (textScore) textScore->text = FloatText(0.0f);
    for (const auto& hidden : hiddenWhileOpen) {
        if (hidden) hidden->SetActive(false);
    }
    platform::Log::Info("Show Ads");
    const bool withContinue = platform::Prefs::GetInt(GameController::kContinueUsed) != 1;
    if (buttonContinue) buttonContinue->SetActive(withContinue);
    ArrangeButtons(withContinue);
    // Half the score per second makes larger counts last about two seconds, whatever their size:
    // 1000 runs at 500 a second. The floor of 100 shortens small ones: 150 takes a second and a
    // half.
    const int half = static_cast<int>(targetScore * 0.5f);
    speedScore = half <= 100 ? 100 : half;
}

// Restoring here covers every way the panel closes, so Continue and GoHome need not do it. The
// objects are switched on whatever their state was before the panel opened.
void PanelGameOver::OnDisable() {
    for (const auto& hidden : hiddenWhileOpen) {
        if (hidden) hidden->SetActive(true);
    }
}

void PanelGameOver::ShowBest() {
    if (!textHScore) return;
    if (newBest) {
        textHScore->text = platform::N_("New best!");
    } else {
        // The number is captured as a text of its own, so the function does not depend on the
        // panel's fields.
        textHScore->Compose([best = std::to_string(bestToBeat)] {
            return platform::Translations::Fill(platform::Translations::Tr("Best {0}"), {best});
        });
    }
    textHScore->bold = newBest;
}

// The heights are recorded on the first call only, because later calls would read positions
// already moved. Entry 0 is the group and entry i + 1 its child i, so the children must keep their
// order afterwards.
void PanelGameOver::ArrangeButtons(bool withContinue) {
    if (!buttons || !buttonContinue) return;
    platform::GameObject& group = *buttons;
    if (designY_.empty()) {
        designY_.push_back(group.localPosition.y);
        for (int i = 0; i < group.childCount(); ++i)
            designY_.push_back(group.GetChild(i)->localPosition.y);
    }
    // The rows under the continue close its gap and the whole group goes down by half of
    // it, so the rows above keep their place in the group, which stays where it was centred.
    const float gap = withContinue ? 0.0f : continueRowPitch;
    // With a pitch of 80 and no continue, the group drops 40. Rows above the gap end up 40 lower,
    // and rows below it, raised by 80 inside the group, end up 40 higher.
    group.localPosition.y = designY_[0] - gap * 0.5f;
    const float continueY =
        designY_[1 + static_cast<std::size_t>(buttonContinue->GetSiblingIndex())];
    // Children added after the heights were recorded have no entry and are left where they are.
    for (int i = 0; i < group.childCount() && i + 1 < static_cast<int>(designY_.size()); ++i) {
        platform::GameObject* button = group.GetChild(i);
        const float y = designY_[static_cast<std::size_t>(i) + 1];
        button->localPosition.y = y < continueY ? y + gap : y;
    }
}

void PanelGameOver::Update() {
    if (targetScore > currentScore) {
        // Unscaled time keeps the count running when the game's time scale is zero, and the
        // minimum makes it land exactly on the target.
        currentScore =
            std::min(targetScore, currentScore + platform::Time::unscaledDeltaTime() * speedScore);
        if (textScore) textScore->text = std::to_string(static_cast<int>(currentScore));
        // The comparison is strict, so equalling a best of 300 is no new best. The flag lets the
        // pop play once per opening.
        if (!newBest && currentScore > static_cast<float>(bestToBeat)) {
            newBest = true;
            ShowBest();
            if (textHScore) {
                platform::GameObject& line = textHScore->gameObject();
                line.SetLocalScale(0.4f);
                platform::DoScale(line, 1.0f, kNewBestPop)
                    .SetEase(platform::Ease::OutBack)
                    .SetUnscaledTime();
            }
        }
        // The buttons wait for a later Update, after the frame that reaches the target. A score of
        // zero skips the count and shows them on the first one.
        return;
    }
    if (textScore) textScore->text = FloatText(targetScore);
    // Update keeps running while the panel is open; this flag keeps the buttons and the advert
    // routine to one start per opening.
    if (isShowAds) return;
    isShowAds = true;
    if (buttons) buttons->SetActive(true);
    StartRoutine(IEShowAd());
}

platform::Routine PanelGameOver::IEShowAd() {
    co_await platform::WaitForSecondsRealtime(DataManager::DelayAd());
    Context::ShowFullBannerAd(false);
}

void PanelGameOver::OnButtonContinue() {
    if (platform::Prefs::GetInt(GameController::kContinueUsed) == 1) return;
    if (!AdsManager::AdvertsOn()) {
        Continue();
        return;
    }
    // The video may end after the panel is closed or destroyed. The handle and the active check
    // then drop the callback, and the continue is not spent.
    auto panel = handle<PanelGameOver>();
    Context::ShowVideoAds(
        "continue",
        [panel] {
            if (panel && panel->gameObject().activeInHierarchy()) panel->Continue();
        },
        nullptr);
}

// Both stored flags are written before the deal is requested, which comes last, once the panel is
// hidden and the old tray's cells have been handed back.
void PanelGameOver::Continue() {
    StopBlockingTouches();
    platform::Log::Info("Continue");
    platform::Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    platform::Prefs::SetInt(GameController::kContinueUsed, 1);
    GameRecorder::Continued();
    gameObject().SetActive(false);
    if (PieceManager* pool = PieceManager::PiceManagerIns.get()) pool->NotUseGameObject();
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->ContinueSquareColor();
    }
    // The board is unchanged and the old tray did not fit: play goes on with a fresh tray.
    if (GameController* game = GameController::GameControllerIns.get())
        game->GameCtr(GameController::DealMode::kContinue);
}

void PanelGameOver::GoHome() {
    gameObject().SetActive(false);
    if (HomeOverlay* home = homeController.get()) {
        // The overlay's object is switched on before its entrance is asked to play.
        home->gameObject().SetActive(true);
        home->PlayHome();
    }
    StopBlockingTouches();
    platform::Prefs::SetInt(SavedGameKeys::kGameOver, 0);
    if (GameController* game = GameController::GameControllerIns.get())
        game->GameCtr(GameController::DealMode::kNewGame);
}

void PanelGameOver::ActiveGame() {
    platform::Log::Info("<color=green>Gameplay State</color> OnActive");
}

void PanelGameOver::Cancel() {
    platform::Log::Info("cancel");
}

void PanelGameOver::OnClickAds() {}

}  // namespace plinkora
