#include "scene/KestrelLandscape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "gameplay/GameController.h"
#include "gameplay/PieceController.h"
#include "gameplay/ScoreManager.h"
#include "platform/adnet/AdBanner.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Text.h"
#include "scene/KestrelValues.h"
#include "shell/HomeController.h"
#include "shell_base/FixedObject.h"

namespace plinkora::assembly {

using platform::GameObject;
using platform::Vec2;

namespace {

constexpr float kLandscapeMargin = 60.0f;
constexpr float kLandscapeTrayY = -60.0f;
// Dialogs and the home screen keep their portrait design, at three quarters of its size at
// most (see FitPanels).
constexpr float kLandscapePanelScale = 0.75f;
constexpr float kPanelMargin = 20.0f;

void Place(GameObject* parent, std::string_view name, Vec2 at) {
    if (GameObject* object = parent ? parent->FindChild(name) : nullptr) {
        object->localPosition = {at.x, at.y, 0.0f};
    }
}

// What a panel's layout leaves out: what covers the window by itself (backdrops), what
// drifts past the edges by design (the sky), and the promotion button, placed on its own.
bool OutsidePanelLayout(const GameObject& object) {
    for (const char* name : {"Shade", "HomeBackground", "Sky", "AppPromotion"}) {
        if (object.name == name) return true;
    }
    return false;
}

bool HoldsBackdrop(const GameObject& object) {
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child) || HoldsBackdrop(child)) return true;
    }
    return false;
}

struct Bounds {
    float yMin = 0, yMax = 0, halfWidth = 0;
    bool empty = true;
};

// Bounds, in the panel's own frame, of everything it can show, hidden parts too (they show
// later): every object with a picture or a text.
void PanelBounds(const GameObject& object, Vec2 offset, Vec2 scale, Bounds& bounds) {
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child)) continue;
        const Vec2 at{offset.x + child.localPosition.x * scale.x,
                      offset.y + child.localPosition.y * scale.y};
        const Vec2 s{scale.x * child.localScale.x, scale.y * child.localScale.y};
        if (child.GetComponent<platform::Image>() || child.GetComponent<platform::Text>() ||
            child.GetComponent<platform::RawImage>()) {
            const float hw = std::abs(child.size.x * s.x) / 2;
            const float hh = std::abs(child.size.y * s.y) / 2;
            bounds.yMin = bounds.empty ? at.y - hh : std::min(bounds.yMin, at.y - hh);
            bounds.yMax = bounds.empty ? at.y + hh : std::max(bounds.yMax, at.y + hh);
            bounds.halfWidth = std::max(bounds.halfWidth, std::abs(at.x) + hw);
            bounds.empty = false;
        }
        PanelBounds(child, at, s, bounds);
    }
}

// Moves what the panel shows up or down; backdrops stay centred on the window.
void ShiftContent(GameObject& object, float dy) {
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        if (OutsidePanelLayout(child)) continue;
        if (HoldsBackdrop(child)) {
            ShiftContent(child, dy);
        } else {
            child.localPosition.y += dy;
        }
    }
}

}  // namespace

void ApplyLandscape(Parts& parts, int boardSize) {
    const Vec2 canvas = platform::Canvas::Size();
    const float W = canvas.x;
    const float H = canvas.y;
    const float side =
        static_cast<float>(boardSize) * FixedObject::LandscapeCellSize(W, H, boardSize);
    GameObject* root = parts.canvas;
    root->size = canvas;
    parts.layout->CanvasGame = canvas;
    parts.layout->Landscape = true;

    const float boardX = -W * 0.5f + kLandscapeMargin + side * 0.5f;
    // The frame's top just under the canvas's top edge, so the advert banner along the bottom
    // passes under the board.
    const float cell = side / static_cast<float>(boardSize);
    const float boardY = H * 0.5f - 15.0f - (side * 0.5f + cell * kFrameMarginCells * 0.5f);
    for (const char* name : {"BoardFrame", "InitImageSquareBG", "SquareController"}) {
        if (GameObject* object = root->FindChild(name)) {
            object->localPosition = {boardX, boardY, 0.0f};
            object->size = {side, side};
        }
    }

    const float left = boardX + side * 0.5f + kLandscapeMargin;
    const float right = W * 0.5f - kLandscapeMargin * 0.5f;
    const float cx = (left + right) * 0.5f;
    const float spacing = std::min(340.0f, (right - left) / 3.0f);
    const std::array<float, 3> slots{cx - spacing, cx, cx + spacing};
    parts.game->slotX.assign(slots.begin(), slots.end());
    const float plate = std::min(kTraySlotSize.x, spacing - 12.0f);
    int slot = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i);
        if (child->name != "TraySlot" || slot >= 3) continue;
        child->localPosition = {slots[slot++], kLandscapeTrayY, 0.0f};
        child->size = {plate, plate};
    }
    for (std::size_t i = 0; i < parts.game->ListPiece.size() && i < slots.size(); ++i) {
        if (PieceController* piece = parts.game->ListPiece[i].get()) {
            piece->gameObject().localPosition = {slots[i], kLandscapeTrayY, 0.0f};
            if (piece->grabArea) piece->grabArea->size = Vec2{plate, plate} * 2.0f;
        }
    }

    GameObject* score = &parts.score->gameObject();
    // The best score's labels are left-aligned in 300-unit boxes, the crown before them.
    Place(score, "Crown", {cx - 180, 452});
    Place(score, "BestLabel", {cx + 20, 478});
    Place(score, "BestTx", {cx + 20, 430});
    Place(score, "ScoreTx", {cx, 270});
    // The item row under the tray, as in portrait.
    Place(root, "ItemChangeBlock", {cx - spacing, kLandscapeTrayY - 270.0f});
    Place(root, "ItemBoom", {cx, kLandscapeTrayY - 270.0f});
    Place(root, "ItemBlock1x1", {cx + spacing, kLandscapeTrayY - 270.0f});
    Place(root, "OnbuttonPause", {W * 0.5f - 90.0f, H * 0.5f - 90.0f});
    // Along the top edge, between the best score and the pause button.
    Place(root, "FpsView", {W * 0.5f - 330.0f, H * 0.5f - 34.0f});
    Place(root, "SaveNoticeCard", {0.0f, -H * 0.5f + 50.0f});

    parts.blocker->gameObject().size = canvas;
}

void FitPanels(Parts& parts) {
    const Vec2 canvas = platform::Canvas::Size();
    const float bottom = -canvas.y / 2 + platform::AdBanner::kHeight + kPanelMargin;
    const float top = canvas.y / 2 - kPanelMargin;
    for (const char* name : {"PausePanel", "GameOverPanel", "HomePanel", "PanelRate",
                             "SettingPanel", "RecordsPanel", "ReviewPanel", "panelPromotion"}) {
        GameObject* panel = parts.canvas->FindChild(name);
        if (!panel) continue;
        Bounds bounds;
        PanelBounds(*panel, {}, {1, 1}, bounds);
        if (bounds.empty) continue;
        const float height = bounds.yMax - bounds.yMin;
        const float scale = std::min({kLandscapePanelScale, (top - bottom) / height,
                                      (canvas.x - 2 * kPanelMargin) / (2 * bounds.halfWidth)});
        ShiftContent(*panel, (top + bottom) / 2 / scale - (bounds.yMax + bounds.yMin) / 2);
        panel->size = canvas * (1.0f / scale);
        panel->SetLocalScale(scale);
    }
    // The promotion button in the home screen's top-right corner.
    if (GameObject* promotion = parts.home->gameObject().FindChild("AppPromotion")) {
        const float scale = parts.home->gameObject().localScale.x;
        promotion->localPosition = {(canvas.x / 2 - 160) / scale, (top - 120) / scale, 0};
    }
}

}  // namespace plinkora::assembly
