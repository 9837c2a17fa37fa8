#pragma once

#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Text.h"

namespace plinkora {

// The records panel: each time it opens it shows the figures of the finished games of the
// board's size and plots the last games' scores with the running best over them.
class RecordsPanel : public platform::Cloneable<RecordsPanel> {
public:
    static constexpr std::size_t kPlotted = 100;
    // The running best's thickness.
    static constexpr float kLine = 5.0f;

    platform::Handle<platform::Text> bestText;
    platform::Handle<platform::Text> playedText;
    platform::Handle<platform::Text> meanText;
    platform::Handle<platform::Text> medianText;
    platform::Handle<platform::Text> linesText;
    platform::Handle<platform::Text> longestText;
    // Shown instead of the plot while no game has finished.
    platform::Handle<platform::GameObject> emptyNote;
    // The plot's area: scores go from its bottom (0) to its top (topText's value), games from
    // its left to its right, oldest first.
    platform::Handle<platform::GameObject> plotArea;
    platform::Handle<platform::Text> topText;
    platform::Handle<platform::Text> middleText;
    platform::Handle<platform::Text> gamesText;
    platform::Sprite dotSprite;
    platform::Sprite lineSprite;
    platform::Color scoreColor = platform::Color::Rgba8(238, 104, 28);
    platform::Color bestColor = platform::Color::Rgba8(64, 150, 230);

    void OnEnable() override;
    void RemapReferences(const platform::CloneMap& map) override;

    // The scale's top for a highest score: 1, 2, 3 or 5 times a power of ten, at least 10.
    static int NiceTop(int highest);

private:
    void Plot(const std::vector<int>& scores);
    platform::Image* Pooled(std::vector<platform::Handle<platform::Image>>& pool, std::size_t index,
                            const char* name, platform::Sprite sprite, platform::Color tint);

    std::vector<platform::Handle<platform::Image>> dots_;
    std::vector<platform::Handle<platform::Image>> segments_;
};

}  // namespace plinkora
