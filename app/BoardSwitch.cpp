#include "app/BoardSwitch.h"

#include "app/BoardSizeChoice.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Bound.h"
#include "platform/system/Log.h"
#include "scene/KestrelScene.h"

namespace plinkora {

namespace {

std::string Board(int size) {
    return std::to_string(size) + " \xC3\x97 " + std::to_string(size);
}

}  // namespace

BoardSwitch::BoardSwitch(Store& store, int size, OpenStore open, RegisterScene registerScene,
                         std::filesystem::path configFolder)
    : store_(store),
      size_(size),
      open_(std::move(open)),
      registerScene_(std::move(registerScene)),
      configFolder_(std::move(configFolder)) {
    // Nothing of the old scene may outlive it into the new store: the switch passes through
    // a scene of nothing.
    platform::SceneManager::Register(kBetweenScene, [](platform::Scene&) {});
}

BoardSwitch::~BoardSwitch() = default;

std::string BoardSwitch::Request(int size) {
    if (size != 8 && size != 10) return "There is no " + Board(size) + " board.";
    if (phase_ != Phase::Idle || size == size_) return "";
    Store next = open_(size);
    if (!next || next->inUse()) {
        platform::Log::Warning("the " + Board(size) + " board's store is in use by another " +
                               "running plinkora; the board stays " + Board(size_));
        return "The " + Board(size) + " board is open in another Plinkora.";
    }
    next_ = std::move(next);
    nextSize_ = size;
    phase_ = Phase::Requested;
    return "";
}

void BoardSwitch::AfterFrame() {
    switch (phase_) {
        case Phase::Idle:
            return;
        case Phase::Requested:
            platform::SceneManager::LoadScene(kBetweenScene);
            phase_ = Phase::Between;
            return;
        case Phase::Between:
            break;
    }
    // The old scene is gone and its last writes are committed: the old store is flushed and
    // let go (its lock with it), the new one takes its place.
    store_->Flush();
    if (store_->unsaved()) {
        platform::Log::Warning("the " + Board(size_) +
                               " game's last changes could not be saved to " + store_->Describe());
    }
    platform::Binding<platform::PrefsBackend>::Exchange(next_.get());
    store_ = std::move(next_);
    size_ = nextSize_;
    phase_ = Phase::Idle;
    BoardSizeChoice::Write(configFolder_, size_);
    platform::Log::Info("the board is now " + Board(size_) + ", store " + store_->Describe());
    registerScene_(size_);
    platform::SceneManager::LoadScene(KestrelScene::kName);
}

}  // namespace plinkora
