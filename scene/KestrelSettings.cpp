#include "scene/KestrelSettings.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/CoachController.h"
#include "platform/i18n/LanguageSetting.h"
#include "platform/i18n/Languages.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Bound.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scene/BoardSizeSwitch.h"
#include "scene/CellLook.h"
#include "scene/KestrelValues.h"
#include "shell/AutoDisableObject.h"
#include "shell/BaseObject.h"
#include "shell/HomeController.h"
#include "shell/NightOrDayImageController.h"
#include "shell/ReminderSwitch.h"
#include "shell/SoundSwitchIcon.h"
#include "shell_base/SoundController.h"

namespace plinkora::assembly {

using platform::Color;
using platform::GameObject;

namespace {

constexpr TextSpec kSettingTitle{
    "SettingTitle", N_("Settings"), {0, 420, 0}, {640, 100}, 76, true, kInk};
struct SettingRow {
    const char* name;
    const char* label;
    const char* button;
    const char* icon;
};
constexpr SettingRow kSettingRows[] = {
    {"Sound", N_("Sound"), "BtSound2", "icon_sound_high"},
    {"Night theme", N_("Night theme"), "OnButtonNightOrDay", "icon_day"},
    {"Reminders", N_("Reminders"), "OnButtonReminders", "icon_bell_on"},
    {"Frame rate", N_("Frame rate"), "OnButtonFps", "icon_fps"},
    // Plain cells, a symbol on each colour, or the symbols on the colour-blind palette.
    {"Cell symbols", N_("Cell symbols"), "OnButtonCellLook", "cell_4"},
};
constexpr float kSettingRowTop = 290.0f;
constexpr float kSettingRowPitch = 130.0f;
// Every row's label starts at one edge; wide enough for the longest, "Sound: Medium", at
// the smallest window.
constexpr platform::Vec2 kSettingLabel{480, 80};
constexpr ButtonSpec kSettingLinks[] = {
    // Words alone: at the smallest window a label with an icon beside it would not fit.
    {"PP", {-262, -370, 0}, {256, 110}, "button_wide_blue", nullptr, N_("Privacy")},
    {"Rating", {0, -370, 0}, {256, 110}, "button_wide", nullptr, N_("Rate")},
    {"MoreGame", {262, -370, 0}, {256, 110}, "button_wide_blue", nullptr, N_("More")},
    {"CloseSetting", {370, 470, 0}, {100, 100}, "button_round", "icon_close", nullptr},
};
constexpr const char* kLinkOpening = N_("Opening in your browser...");
constexpr const char* kLinkNoBrowser = N_("No web browser here to open the page.");
constexpr TextSpec kLinkToast{"LinkToast", kLinkOpening, {0, -500, 0}, {700, 120},
                              36,          false,        kInkSoft};

// A switch shows full white while on, faded while off.
Color Lit(bool on) {
    return on ? Color::White() : Color::White().WithAlpha(0.4f);
}

float RowY(std::size_t row) {
    return kSettingRowTop - static_cast<float>(row) * kSettingRowPitch;
}

// A row's words on the left of its control.
platform::Text* RowLabel(const char* name, const char* words, float y, GameObject* box) {
    return Label(
        {name, words, {-90, y, 0}, kSettingLabel, 50, true, kInk, platform::TextAlign::Left}, box);
}

BuiltButton RowSwitch(const char* name, const char* icon, float y, GameObject* box,
                      const platform::PictureBook& book) {
    return MakeButton({name, {230, y, 0}, {130, 130}, "button_round", icon, nullptr}, box, book);
}

// The language row's button: as wide as the longest language's name needs, at the
// smallest window.
constexpr platform::Vec2 kLanguageButton{420, 110};
constexpr float kLanguageButtonX = 205.0f;
constexpr float kLanguageWords = 32.0f;

// What the language row's button says of a choice: a language by its own name, the
// automatic choice in the language in force.
std::pair<std::string, bool> ChoiceWords(std::string_view choice) {
    if (const platform::Language* language = platform::Languages::Find(choice))
        return {std::string(language->name), false};
    // TRANSLATORS: the language setting's choice that follows the desktop's language.
    return {N_("Automatic"), true};
}

// Every text of a button, its label and the outline's copies of it, says these words.
void SayOnButton(GameObject& button, const std::pair<std::string, bool>& words) {
    std::vector<platform::Text*> texts;
    button.GetComponentsInChildren(texts, true);
    for (platform::Text* text : texts) {
        text->text = words.first;
        text->translate = words.second;
        text->fontSize = kLanguageWords;
    }
}

// A note still in sight starts again from the beginning.
void ShowAgain(GameObject& note) {
    note.SetActive(false);
    note.SetActive(true);
}

// The settings box of the panel on the canvas, or null.
GameObject* SettingBox(const Parts& parts) {
    GameObject* panel = parts.canvas->FindChild("SettingPanel");
    return panel ? panel->FindChild("SettingBox") : nullptr;
}

// A row more under the others: the links and the note move down a row's pitch, and the
// panel and its shadow grow by grow.
void MakeRoomForRow(GameObject* box, float grow) {
    for (const char* below : {"PP", "Rating", "MoreGame", "LinkToast"}) {
        if (GameObject* object = box->FindChild(below)) object->localPosition.y -= kSettingRowPitch;
    }
    for (const char* part : {"Panel", "Shadow"}) {
        if (GameObject* object = box->FindChild(part)) {
            object->size.y += grow;
            object->localPosition.y -= kSettingRowPitch / 2;
        }
    }
}

// Sound, theme, reminders, the frame-rate readout and the cell look, each with its switch.
void BuildSettingRows(GameObject* box, Parts& parts, const platform::PictureBook& book) {
    std::array<platform::Image*, std::size(kSettingRows)> icons{};
    std::array<platform::Button*, std::size(kSettingRows)> buttons{};
    std::array<platform::Text*, std::size(kSettingRows)> labels{};
    for (std::size_t i = 0; i < std::size(kSettingRows); ++i) {
        const SettingRow& row = kSettingRows[i];
        labels[i] = RowLabel(row.name, row.label, RowY(i), box);
        const BuiltButton built = RowSwitch(row.button, row.icon, RowY(i), box, book);
        icons[i] = built.icon;
        buttons[i] = built.button;
    }
    // The sound row goes round off, low, medium and high; its label names the level.
    SoundController* sound = parts.sound;
    sound->BtSound2 = icons[0];
    buttons[0]->onClick = Call(sound, &SoundController::OnButtonVolume);
    auto* level = icons[0]->gameObject().AddComponent<SoundSwitchIcon>();
    level->sound = sound;
    level->label = labels[0];
    labels[0]->text = SoundSwitchIcon::LabelText(SoundController::Level());

    NightOrDayImageController* theme = parts.theme;
    theme->NightDayList.push_back(
        {&icons[1]->gameObject(), book.Find("icon_night"), book.Find("icon_day")});
    buttons[1]->onClick = Clicked(Call(theme, &NightOrDayImageController::OnButtonNightOrDay));

    auto* reminders = buttons[2]->gameObject().AddComponent<ReminderSwitch>();
    reminders->icon = icons[2];
    reminders->onSprite = book.Find("icon_bell_on");
    reminders->offSprite = book.Find("icon_bell_off");
    buttons[2]->onClick = Clicked(Call(reminders, &ReminderSwitch::OnButtonReminders));

    icons[3]->color = Lit(platform::Prefs::GetInt(KestrelScene::kShowFpsKey) == 1);
    buttons[3]->onClick = Clicked([icon = platform::Handle<platform::Image>(icons[3]),
                                   fps = platform::Handle<GameObject>(parts.fps)] {
        const bool on = platform::Prefs::GetInt(KestrelScene::kShowFpsKey) != 1;
        platform::Prefs::SetInt(KestrelScene::kShowFpsKey, on ? 1 : 0);
        if (icon) icon->color = Lit(on);
        if (fps) fps->SetActive(on || KestrelScene::showFps);
    });

    icons[4]->sprite = CellLook::Icon(book, CellLook::Apply(book));
    buttons[4]->onClick = Clicked([icon = platform::Handle<platform::Image>(icons[4]), &book] {
        const CellLook::Look look = CellLook::Next(book);
        if (icon) icon->sprite = CellLook::Icon(book, look);
    });
}

// Links leave the game for the browser; a short note says so, or that no browser could take
// the page, for longer. The last control closes the panel.
void BuildSettingLinks(GameObject* box, Parts& parts, BaseObject& closer,
                       const platform::PictureBook& book) {
    platform::Text* note = Label(kLinkToast, box);
    note->wrap = true;
    note->gameObject().SetActive(false);
    auto* noteTimer = note->gameObject().AddComponent<AutoDisableObject>();
    auto noted = [note = platform::Handle<platform::Text>(note),
                  timer = noteTimer->handle<AutoDisableObject>()](std::function<bool()> open) {
        return [note, timer, open = std::move(open)] {
            const bool opened = open();
            if (!note || !timer) return;
            note->text = opened ? kLinkOpening : kLinkNoBrowser;
            timer->TimeDisable = opened ? 1.5f : 3.0f;
            ShowAgain(note->gameObject());
        };
    };
    auto link = [sound = parts.sound->handle<SoundController>()](bool (SoundController::*open)()) {
        return [sound, open] { return sound && (sound.get()->*open)(); };
    };
    const std::array<std::function<void()>, 4> links{
        noted(link(&SoundController::PP)),
        noted(link(&SoundController::Rating)),
        noted([click = Clicked([] {}), open = link(&SoundController::MoreGame)] {
            click();
            return open();
        }),
        Clicked(Call(&closer, &BaseObject::DisableObject)),
    };
    for (std::size_t i = 0; i < links.size(); ++i)
        MakeButton(kSettingLinks[i], box, book).button->onClick = links[i];
}

}  // namespace

void BuildSettingPanel(GameObject* canvas, Parts& parts, const platform::PictureBook& book) {
    const auto [panel, closer, box] = DialogPanel<BaseObject>("SettingPanel", canvas, "SettingBox",
                                                              {880, 1080}, kSettingTitle, book);
    BuildSettingRows(box, parts, book);
    BuildSettingLinks(box, parts, *closer, book);
    parts.home->btSetting->GetComponent<platform::Button>()->onClick = Opens(panel);
}

void BuildCoachSetting(Parts& parts, const platform::PictureBook& book) {
    GameObject* box = SettingBox(parts);
    if (!box) return;
    MakeRoomForRow(box, 2 * kSettingRowPitch);
    const float y = RowY(std::size(kSettingRows));
    RowLabel("Coach", N_("Coach"), y, box);
    const BuiltButton built = RowSwitch("OnButtonCoach", "icon_hint", y, box, book);
    auto look = [icon = platform::Handle<platform::Image>(built.icon)] {
        const bool on = platform::Prefs::GetInt(CoachController::kCoachKey) == 1;
        if (icon) icon->color = Lit(on);
    };
    look();
    built.button->onClick = Clicked([look] {
        const bool on = platform::Prefs::GetInt(CoachController::kCoachKey) != 1;
        platform::Prefs::SetInt(CoachController::kCoachKey, on ? 1 : 0);
        look();
    });
}

void BuildBoardSizeSetting(Parts& parts, int boardSize, const platform::PictureBook& book) {
    GameObject* box = SettingBox(parts);
    if (!box) return;
    MakeRoomForRow(box, kSettingRowPitch);
    const float y = RowY(std::size(kSettingRows) + 1);
    RowLabel("BoardSize", N_("Board size"), y, box);
    static const std::string kSizes[] = {"8 \xC3\x97 8", "10 \xC3\x97 10"};
    const std::string& shown = kSizes[boardSize == 8 ? 0 : 1];
    const ButtonSpec spec{"OnButtonBoardSize", {165, y, 0}, {260, 110},
                          "button_wide",       nullptr,     shown.c_str()};
    GameObject* note = box->FindChild("LinkToast");
    MakeButton(spec, box, book).button->onClick =
        Clicked([other = boardSize == 8 ? 10 : 8, note = platform::Handle<GameObject>(note)] {
            BoardSizeSwitch* sizes = platform::Bound<BoardSizeSwitch>();
            if (!sizes) return;
            KestrelScene::reopenSettings = true;
            const std::string problem = sizes->Request(other);
            if (problem.empty()) return;
            KestrelScene::reopenSettings = false;
            if (!note) return;
            if (auto* text = note->GetComponent<platform::Text>()) text->text = problem;
            if (auto* timer = note->GetComponent<AutoDisableObject>()) timer->TimeDisable = 3.0f;
            ShowAgain(*note);
        });
}

void BuildLanguageSetting(Parts& parts, const platform::PictureBook& book) {
    GameObject* box = SettingBox(parts);
    if (!box) return;
    MakeRoomForRow(box, kSettingRowPitch);
    const float y = RowY(std::size(kSettingRows) + 2);
    RowLabel("Language", N_("Language"), y, box);
    const ButtonSpec spec{
        "OnButtonLanguage", {kLanguageButtonX, y, 0}, kLanguageButton, "button_wide", nullptr,
        N_("Automatic")};
    platform::Button* button = MakeButton(spec, box, book).button;
    SayOnButton(button->gameObject(), ChoiceWords(platform::LanguageSetting::Choice()));
    button->onClick = Clicked([object = platform::Handle<GameObject>(&button->gameObject())] {
        platform::LanguageSetting::Choose(
            platform::LanguageSetting::Next(platform::LanguageSetting::Choice()));
        if (object) SayOnButton(*object, ChoiceWords(platform::LanguageSetting::Choice()));
    });
}

void CentreSettingPanel(Parts& parts) {
    GameObject* box = SettingBox(parts);
    if (!box) return;
    // The grown panel back in the middle of its box, which takes its size, so a wide
    // canvas can fit it whole.
    if (GameObject* back = box->FindChild("Panel")) {
        const float middle = back->localPosition.y;
        for (int i = 0; i < box->childCount(); ++i)
            box->GetChild(i)->localPosition.y -= middle;
        box->size.y = back->size.y;
    }
    if (KestrelScene::reopenSettings) {
        KestrelScene::reopenSettings = false;
        box->parent()->SetActive(true);
    }
}

}  // namespace plinkora::assembly
