/*
 * Lets a scene test check which life-cycle calls its components received and in what order.
 * Recorders write each call into a shared Journal under their tag, RunFrames moves the scene on,
 * and the test compares the journal's lines, whole or filtered by step.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Cloneable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace platform::testing {

// Every life-cycle call of the Recorders of one test, as "tag:Step" lines. Declare it
// before the Runtime: closing the runtime destroys the Recorders, which still write here.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& tag, const char* step) { lines.push_back(tag + ":" + step); }
    std::vector<std::string> Without(const std::string& step) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            // The colon makes the whole step name count: leaving out Update drops \"a:Update\" but
            // keeps \"a:FixedUpdate\".
            if (!line.ends_with(":" + step)) out.push_back(line);
        }
        return out;
    }
    // The lines of one step, in order.
    std::vector<std::string> Only(const std::string& step) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.size() > step.size() && line.ends_with(":" + step)) out.push_back(line);
        }
        return out;
    }
};

// The journal is borrowed, not owned. A copied Recorder keeps the same journal and tag, so its
// lines look the same as those of its source.
class Recorder : public Cloneable<Recorder> {
public:
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    void Awake() override { journal_->Add(tag_, "Awake"); }
    void OnEnable() override { journal_->Add(tag_, "OnEnable"); }
    void Start() override { journal_->Add(tag_, "Start"); }
    void Update() override { journal_->Add(tag_, "Update"); }
    void FixedUpdate() override { journal_->Add(tag_, "FixedUpdate"); }
    void OnDisable() override { journal_->Add(tag_, "OnDisable"); }
    void OnDestroy() override { journal_->Add(tag_, "OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        journal_->Add(tag_, paused ? "Pause" : "Resume");
    }

    const std::string& tag() const { return tag_; }

private:
    Journal* journal_;
    std::string tag_;
};

inline void RunFrames(Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i)
        runtime.Frame();
}

}  // namespace platform::testing
