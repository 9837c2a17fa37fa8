/*
 * Paints the stored theme onto the pictures, title, texts and clear colour. The preference is the
 * one record of the theme here: InitGameNightOrDay reads it on each call, so OnButtonNightOrDay
 * has to store the flipped value before repainting. The board recolours itself last, when there is
 * one.
 */
#include "shell/NightOrDayImageController.h"

#include "board/SquareController.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Runtime.h"
#include "platform/widgets/Image.h"

namespace plinkora {

namespace {

constexpr int kNight = 1;

// An entry without an object, or whose object has no Image, is skipped, so one incomplete entry
// does not stop the rest from changing.
void Show(const platform::Handle<platform::GameObject>& object, platform::Sprite sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<platform::Image>()) image->sprite = sprite;
}

}  // namespace

void NightOrDayImageController::ObjectNightDay::setNight() {
    Show(gameObjectNightDay, nightIm);
}

void NightOrDayImageController::ObjectNightDay::setDay() {
    Show(gameObjectNightDay, DayIm);
}

void NightOrDayImageController::Start() {
    InitGameNightOrDay();
}

void NightOrDayImageController::InitGameNightOrDay() {
    const bool night = getNightOrDay() == kNight;
    for (ObjectNightDay& entry : NightDayList) {
        if (night) {
            entry.setNight();
        } else {
            entry.setDay();
        }
        if (NameGame) NameGame->color = night ? kNightTitle : kDayTitle;
    }
    for (const TextNightDay& entry : NightDayTexts) {
        // A text faded out (a floating score between clears) stays out of sight.
        if (entry.text) {
            entry.text->color = (night ? entry.night : entry.day).WithAlpha(entry.text->color.a);
        }
    }
    // The edges lie outside the canvas and belong to the runtime; without one, the pictures and
    // texts still get their theme.
    if (platform::Runtime* runtime = platform::Runtime::CurrentOrNull()) {
        runtime->SetClearColor(night ? nightEdges : dayEdges);
    }
}

void NightOrDayImageController::OnButtonNightOrDay() {
    // Any value but 1 counts as day, so a stored 0 or 7 becomes 1, and 1 becomes 0.
    setNightOrDay(getNightOrDay() == kNight ? 0 : kNight);
    InitGameNightOrDay();
    if (SquareController* board = SquareController::SquareControllerIns.get()) {
        board->setColorNightDaysOneSquare();
    }
}

int NightOrDayImageController::getNightOrDay() const {
    return platform::Prefs::GetInt(NIGHTORDAY);
}

void NightOrDayImageController::setNightOrDay(int value) {
    platform::Prefs::SetInt(NIGHTORDAY, value);
}

void NightOrDayImageController::RemapReferences(const platform::CloneMap& map) {
    map.Remap(NameGame);
    // Both loops take their entries by reference, since remapping a copy would leave the handle in
    // the list unchanged.
    for (ObjectNightDay& entry : NightDayList)
        map.Remap(entry.gameObjectNightDay);
    for (TextNightDay& entry : NightDayTexts)
        map.Remap(entry.text);
}

}  // namespace plinkora
