/*
 * Fills the records panel each time it is enabled. OnEnable reads the stored games, writes the
 * summary figures into their labels and hands the recent scores to Plot. Plot picks a scale with
 * NiceTop, then lays out one dot per game and a stepped line for the running best. Its images come
 * from two pools that grow on demand through Pooled and are hidden and reused rather than
 * destroyed.
 */
#include "gameplay/RecordsPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "board/SquareController.h"
#include "gameplay/GameRecords.h"
#include "platform/i18n/Translations.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/CloneMap.h"
#include "services/SavedGameKeys.h"

namespace plinkora {

namespace {

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

void SetText(const platform::Handle<platform::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

using platform::Translations;

// Words with a count in them, made again in each language.
void SetCounted(const platform::Handle<platform::Text>& text, std::function<std::string()> words) {
    if (text) text->Compose(std::move(words));
}

}  // namespace

void RecordsPanel::RemapReferences(const platform::CloneMap& map) {
    map.Remap(bestText);
    map.Remap(playedText);
    map.Remap(meanText);
    map.Remap(medianText);
    map.Remap(linesText);
    map.Remap(longestText);
    map.Remap(emptyNote);
    map.Remap(plotArea);
    map.Remap(topText);
    map.Remap(middleText);
    map.Remap(gamesText);
}

// Tries 10, 20, 30, 50, 100, 200 and so on in rising order and returns the first that reaches
// highest: 0 gives 10, 130 gives 200 and 501 gives 1000. The search runs in long long because a
// step such as 3,000,000,000 does not fit in an int; the result is capped at INT32_MAX.
int RecordsPanel::NiceTop(int highest) {
    for (long long power = 10;; power *= 10) {
        for (const long long times : {1, 2, 3, 5}) {
            const long long top = times * power;
            if (top >= highest) return static_cast<int>(std::min<long long>(top, INT32_MAX));
        }
    }
}

void RecordsPanel::OnEnable() {
    const int size = SquareController::MaxSquare;
    const std::vector<platform::GameRow>& games = platform::Prefs::Backend().Games();
    const GameRecords::Figures figures =
        GameRecords::Of(games, size, platform::Prefs::GetInt(SavedGameKeys::kBestScore));
    SetText(bestText, std::to_string(figures.best));
    SetText(playedText, std::to_string(figures.gamesPlayed));
    SetText(meanText, OneDecimal(figures.mean));
    SetText(medianText, OneDecimal(figures.median));
    SetText(linesText, std::to_string(figures.lines));
    if (figures.longest) {
        // The count is captured by value because the words can be made again after figures is
        // gone.
        SetCounted(longestText, [drops = figures.longest->drops] {
            // TRANSLATORS: the length of the longest game, in drops of pieces.
            return Translations::Fill(
                Translations::TrN("{0} drop", "{0} drops", static_cast<std::uint64_t>(drops)),
                {std::to_string(drops)});
        });
    } else {
        SetText(longestText, "-");
    }
    std::vector<int> scores;
    for (const platform::GameRow& row : GameRecords::History(games, size, kPlotted))
        scores.push_back(row.score);
    if (emptyNote) emptyNote->SetActive(scores.empty());
    // Called with no scores too, so that images left from an earlier opening are hidden and the
    // scale is reset.
    Plot(scores);
}

platform::Image* RecordsPanel::Pooled(std::vector<platform::Handle<platform::Image>>& pool,
                                      std::size_t index, const char* name, platform::Sprite sprite,
                                      platform::Color tint) {
    // Sprite and tint apply at creation; a reused image keeps those it was made with.
    while (pool.size() <= index) {
        platform::GameObject* object = platform::GameObject::Create(name, plotArea.get());
        auto* image = object->AddComponent<platform::Image>(sprite, tint);
        image->raycastTarget = false;
        pool.emplace_back(image);
    }
    return pool[index].get();
}

void RecordsPanel::Plot(const std::vector<int>& scores) {
    // This plot may need fewer images than the last, so all are hidden first and those in use are
    // shown again below.
    for (const auto& pool : {&dots_, &segments_}) {
        for (const auto& image : *pool) {
            if (image) image->gameObject().SetActive(false);
        }
    }
    if (!plotArea) return;
    const int highest = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    const int top = NiceTop(highest);
    SetText(topText, std::to_string(top));
    SetText(middleText, std::to_string(top / 2));
    if (scores.empty()) {
        SetText(gamesText, platform::N_("games"));
    } else {
        SetCounted(gamesText, [n = scores.size()] {
            // TRANSLATORS: under the plot of scores: the games it shows, the latest last.
            return Translations::Fill(Translations::TrN("last game", "last {0} games", n),
                                      {std::to_string(n)});
        });
    }
    const platform::Vec2 area = plotArea->size;
    // At least ten slots wide, so that a few games do not stretch across the whole plot.
    const float pitch = area.x / static_cast<float>(std::max<std::size_t>(scores.size(), 10));
    // Positions are measured from the area's centre. With 4 games in an area 600 wide and 400 high
    // the pitch is 60, so game 0 sits at x = -300 + 30 = -270; a score of 150 under a top of 200
    // sits at y = -200 + 300 = 100.
    auto x = [&](std::size_t i) { return -area.x / 2 + pitch * (static_cast<float>(i) + 0.5f); };
    auto y = [&](int score) {
        return -area.y / 2 + area.y * static_cast<float>(score) / static_cast<float>(top);
    };
    const float dot = std::clamp(pitch * 0.8f, 8.0f, 22.0f);
    // The running best as steps: level across each game's slot, rising where a game beat
    // it, so even one game shows its line.
    std::size_t pieces = 0;
    auto piece = [&](platform::Vec3 from, platform::Vec3 to) {
        platform::Image* segment =
            Pooled(segments_, pieces++, "RunningBest", lineSprite, bestColor);
        platform::GameObject& object = segment->gameObject();
        object.localPosition = {(from.x + to.x) / 2, (from.y + to.y) / 2, 0};
        // A level step has no height and a riser no width, so kLine supplies the missing side.
        object.size = {std::max(std::abs(to.x - from.x), kLine),
                       std::max(std::abs(to.y - from.y), kLine)};
        object.SetActive(true);
    };
    int best = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int before = best;
        best = std::max(best, scores[i]);
        const float left = x(i) - pitch / 2;
        // Scores 40, 30, 70 give bests 40, 40, 70: three level steps, and one riser from 40 to 70
        // at the left edge of the third slot. The first game gets no riser, so the line starts at
        // its score instead of climbing from 0.
        if (i > 0 && best > before) piece({left, y(before), 0}, {left, y(best), 0});
        piece({left, y(best), 0}, {left + pitch, y(best), 0});
        platform::Image* point = Pooled(dots_, i, "Score", dotSprite, scoreColor);
        point->gameObject().localPosition = {x(i), y(scores[i]), 0};
        point->gameObject().size = {dot, dot};
        point->gameObject().SetActive(true);
    }
}

}  // namespace plinkora
