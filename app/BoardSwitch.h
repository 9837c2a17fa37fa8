#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "scene/BoardSizeSwitch.h"

namespace platform {
class PrefsStore;
}

namespace plinkora {

// Switches the running game to the other board size at once. Each size keeps its own store
// (saved game, records, settings) and that store's one-instance lock, so the switch takes the
// other size's store, refusing while another plinkora holds it, lets the main scene go with
// everything it still writes landing in the store it came from, binds the new store and
// builds the main scene again for the new size. The choice is kept for the next start.
//
// Frame by frame: the request (a button press) takes the new store's lock; after that
// frame's commit the main scene is replaced by an empty one; after the next frame the stores
// change places and the main scene is built for the new size.
class BoardSwitch final : public BoardSizeSwitch {
public:
    using Store = std::unique_ptr<platform::PrefsStore>;
    // Opens the store of a board size, as the start opens one.
    using OpenStore = std::function<Store(int size)>;
    // Registers the main scene's builder for a board size.
    using RegisterScene = std::function<void(int size)>;

    static constexpr const char* kBetweenScene = "BoardSwitch";

    BoardSwitch(Store& store, int size, OpenStore open, RegisterScene registerScene,
                std::filesystem::path configFolder);
    ~BoardSwitch() override;
    BoardSwitch(const BoardSwitch&) = delete;
    BoardSwitch& operator=(const BoardSwitch&) = delete;

    std::string Request(int size) override;
    // Once a frame, after its store commit.
    void AfterFrame();
    int size() const { return size_; }

private:
    enum class Phase { Idle, Requested, Between };

    Store& store_;
    int size_;
    OpenStore open_;
    RegisterScene registerScene_;
    std::filesystem::path configFolder_;
    Store next_;
    int nextSize_ = 0;
    Phase phase_ = Phase::Idle;
};

}  // namespace plinkora
