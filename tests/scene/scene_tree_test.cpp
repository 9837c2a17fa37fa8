// The object trees the scene assembly builds, pinned as golden files: every object's name,
// sibling order, active flag, transform and size, every component by type with the settings
// of pictures, texts and buttons, and where the parts the game reaches sit. Rearranging the
// assembly code must leave them exactly as recorded; a change that means to alter the scene
// regenerates them with:
//   PLINKORA_UPDATE_GOLDEN=1 build/release/tests/scene/scene_tests --gtest_filter='SceneTree*'
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "gameplay/CoachController.h"
#include "gameplay/PanelGameOver.h"
#include "items/ItemBoom.h"
#include "items/ItemController.h"
#include "items/ItemInit.h"
#include "platform/scene/Canvas.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RawImage.h"
#include "scene/LoadingScene.h"
#include "shell/NightOrDayImageController.h"
#include "shell/PanelRate.h"
#include "shell/QuitController.h"
#include "shell_base/FixedObject.h"
#include "tests/gameplay/GameScene.h"

namespace plinkora::testing {
namespace {

using platform::Color;
using platform::GameObject;

std::string Number(float value) {
    char buffer[32];
    // Adding zero folds -0 into 0, which draws the same.
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value + 0.0f));
    return buffer;
}

std::string Colour(Color c) {
    return "rgba(" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a) + ")";
}

std::string TypeName(const platform::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string SpriteName(platform::Sprite sprite, const platform::PictureBook& book) {
    return sprite ? book.Name(sprite) : "-";
}

// The object's place in the tree: names down from its root, each with its sibling index.
std::string PathOf(const GameObject* object) {
    if (!object) return "-";
    std::string path;
    for (const GameObject* at = object; at; at = at->parent()) {
        path =
            "/" + at->name + "#" + std::to_string(at->parent() ? at->GetSiblingIndex() : 0) + path;
    }
    return path;
}

void DumpComponent(const platform::Component& component, const platform::PictureBook& book,
                   std::ostream& out) {
    out << " + " << TypeName(component);
    if (!component.enabled()) out << " disabled";
    if (const auto* image = dynamic_cast<const platform::Image*>(&component)) {
        out << " sprite=" << SpriteName(image->sprite, book)
            << " fill=" << Number(image->fillAmount);
    }
    if (const auto* raw = dynamic_cast<const platform::RawImage*>(&component)) {
        out << " texture=" << SpriteName(raw->texture, book);
    }
    if (const auto* text = dynamic_cast<const platform::Text*>(&component)) {
        out << " text=\"" << text->text << "\" font=" << Number(text->fontSize)
            << " align=" << static_cast<int>(text->alignment) << " bold=" << text->bold
            << " wrap=" << text->wrap;
    }
    if (const auto* graphic = dynamic_cast<const platform::Graphic*>(&component)) {
        out << " color=" << Colour(graphic->color) << " raycast=" << graphic->raycastTarget;
    }
    if (const auto* button = dynamic_cast<const platform::Button*>(&component)) {
        out << " click=" << static_cast<bool>(button->onClick)
            << " down=" << static_cast<bool>(button->onPointerDown)
            << " up=" << static_cast<bool>(button->onPointerUp)
            << " interactable=" << button->interactable;
    }
    out << "\n";
}

void DumpObject(const GameObject& object, const platform::PictureBook& book, int depth,
                std::ostream& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << object.name << (object.activeSelf() ? "" : " [inactive]") << " at("
        << Number(object.localPosition.x) << "," << Number(object.localPosition.y) << ","
        << Number(object.localPosition.z) << ") size(" << Number(object.size.x) << ","
        << Number(object.size.y) << ")";
    const platform::Vec3 scale = object.localScale;
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) {
        out << " scale(" << Number(scale.x) << "," << Number(scale.y) << "," << Number(scale.z)
            << ")";
    }
    if (object.localRotation != 0) out << " rotation " << Number(object.localRotation);
    if (object.drawOnTop) out << " on-top";
    out << "\n";
    for (int i = 0; i < object.componentCount(); ++i) {
        out << indent;
        DumpComponent(*object.GetComponentAt(i), book, out);
    }
    for (int i = 0; i < object.childCount(); ++i)
        DumpObject(*object.GetChild(i), book, depth + 1, out);
}

void DumpScene(const platform::Scene& scene, const platform::PictureBook& book, std::ostream& out) {
    out << "scene " << scene.name() << "\n";
    for (int i = 0; i < scene.rootCount(); ++i)
        DumpObject(*scene.GetRoot(i), book, 1, out);
}

const GameObject* ObjectOf(const platform::Component* component) {
    return component ? &component->gameObject() : nullptr;
}

// What the parts the game and the tests reach point at, and the lists the assembly fills.
void DumpParts(const KestrelParts& parts, std::ostream& out) {
    out << "parts\n";
    auto line = [&out](const char* name, const GameObject* object) {
        out << "  " << name << " " << PathOf(object) << "\n";
    };
    line("canvas", parts.canvas);
    line("layout", ObjectOf(parts.layout));
    line("score", ObjectOf(parts.score));
    line("game", ObjectOf(parts.game));
    line("pool", ObjectOf(parts.pool));
    line("background", ObjectOf(parts.background));
    line("board", ObjectOf(parts.board));
    line("sound", ObjectOf(parts.sound));
    line("pause", ObjectOf(parts.pause));
    line("gameOver", ObjectOf(parts.gameOver));
    line("home", ObjectOf(parts.home));
    line("items", ObjectOf(parts.items));
    line("boom", ObjectOf(parts.boom));
    line("blocker", ObjectOf(parts.blocker));
    line("theme", ObjectOf(parts.theme));
    line("quit", ObjectOf(parts.quit));
    line("rate", ObjectOf(parts.rate));
    line("fps", parts.fps);
    line("coach", ObjectOf(parts.coach));
    for (const auto& piece : parts.game->ListPiece)
        line("tray piece", ObjectOf(piece.get()));
    for (const auto& item : parts.items->Item)
        line("item", ObjectOf(item.get()));
    for (const auto& hidden : parts.gameOver->hiddenWhileOpen)
        line("hidden while game over", hidden.get());
    line("game-over buttons", parts.gameOver->buttons.get());
    for (const auto& themed : parts.theme->NightDayList)
        line("themed picture", themed.gameObjectNightDay.get());
    for (const auto& themed : parts.theme->NightDayTexts) {
        out << "  themed text " << PathOf(ObjectOf(themed.text.get())) << " night "
            << Colour(themed.night) << " day " << Colour(themed.day) << "\n";
    }
    line("title shadow", ObjectOf(parts.theme->NameGame.get()));
}

struct Layout {
    int boardSize;
    bool landscape;
};

std::string Name(const Layout& layout) {
    return "kestrel_" + std::to_string(layout.boardSize) +
           (layout.landscape ? "_landscape" : "_portrait");
}
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << Name(layout);
}

std::filesystem::path GoldenFile(const std::string& name) {
    const char* source = std::getenv("PLINKORA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/scene/golden" / (name + ".txt");
}

// Compares with the recorded tree, or records it; the first line that differs is named so
// the failure says where the scene changed.
void ExpectGolden(const std::string& name, const std::string& got) {
    const std::filesystem::path file = GoldenFile(name);
    if (std::getenv("PLINKORA_UPDATE_GOLDEN")) {
        std::ofstream(file) << got;
        GTEST_SKIP() << "recorded " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << "no golden file " << file;
    std::stringstream want;
    want << in.rdbuf();
    if (want.str() == got) return;
    std::istringstream wantLines(want.str());
    std::istringstream gotLines(got);
    std::string a;
    std::string b;
    for (int number = 1;; ++number) {
        const bool moreWant = static_cast<bool>(std::getline(wantLines, a));
        const bool moreGot = static_cast<bool>(std::getline(gotLines, b));
        if (!moreWant && !moreGot) break;
        if (!moreWant || !moreGot || a != b) {
            FAIL() << file << " line " << number << "\n  recorded: " << (moreWant ? a : "<end>")
                   << "\n  built:    " << (moreGot ? b : "<end>");
        }
    }
    FAIL() << file << " differs";
}

// The canvas shape is chosen once per run before the first scene; each case sets its own
// and puts the portrait one back.
class CanvasShape {
public:
    explicit CanvasShape(bool landscape) {
        if (landscape) platform::Canvas::SetSize(platform::Canvas::LandscapeFor(1920, 1080));
    }
    ~CanvasShape() { platform::Canvas::SetSize(platform::kCanvasSize); }
    CanvasShape(const CanvasShape&) = delete;
    CanvasShape& operator=(const CanvasShape&) = delete;
};

class SceneTree : public ::testing::TestWithParam<Layout> {};

// The tree as Build leaves it, then after the first frame, when every part has started and
// the parts that look each other up have found what they were bound to. A saved game with a
// full tray starts without a deal, whose worker could finish in either frame.
TEST_P(SceneTree, MainSceneIsBuiltAsRecorded) {
    const Layout& layout = GetParam();
    const CanvasShape shape(layout.landscape);
    GameScene world(layout.boardSize);
    world.SaveGame({"12.....3", "4......5", "", "..6"},
                   {{{'L', true, 3}, {'o', true, 1}, {'i', true, 5}}}, 57, 90);
    platform::Random::Effects().Seed(7u);
    const platform::PictureBook& book = ScenePictures();
    const KestrelParts parts = KestrelScene::Build(
        platform::SceneManager::GetActiveScene(), layout.boardSize, book, SceneClips(&world.audio));
    world.controller = parts.game;
    std::ostringstream out;
    out << "built\n";
    DumpScene(platform::SceneManager::GetActiveScene(), book, out);
    DumpParts(parts, out);
    world.Frames(1);
    out << "first frame\n";
    DumpScene(platform::SceneManager::GetActiveScene(), book, out);
    DumpScene(platform::SceneManager::PersistentScene(), book, out);
    ExpectGolden(Name(layout), out.str());
}

INSTANTIATE_TEST_SUITE_P(BothSizesBothShapes, SceneTree,
                         ::testing::Values(Layout{8, false}, Layout{10, false}, Layout{8, true},
                                           Layout{10, true}),
                         [](const auto& info) { return Name(info.param); });

// The loading scene, by day and by night, as its first frame shows it.
TEST(SceneTreeLoading, LoadingSceneIsBuiltAsRecorded) {
    std::ostringstream out;
    for (const bool night : {false, true}) {
        GameScene world(10);
        platform::Prefs::SetInt("FirstNightDays", night ? 1 : 0);
        platform::PictureBook book;
        LoadingScene::AddPictures(book);
        KestrelAssets assets;
        LoadingScene::Register(10, book, assets, std::nullopt);
        ASSERT_TRUE(platform::SceneManager::LoadScene(LoadingScene::kName));
        world.Frames(1);
        out << (night ? "night\n" : "day\n");
        DumpScene(platform::SceneManager::GetActiveScene(), book, out);
    }
    ExpectGolden("loading", out.str());
}

}  // namespace
}  // namespace plinkora::testing
