#pragma once

#include <memory>
#include <vector>

namespace platform {

// A short keyframed curve over time of an object's scale and of the alpha of the Graphic on
// that object, each a factor on the value it had when the clip began, linear between keys
// and held flat before the first and after the last. A curve without keys leaves its
// property alone. Alpha is a factor so that fading out something already transparent (a
// cell a preview has just emptied) can never make it visible again.
class AnimationClip {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    // Played once it stops at its end; looping it wraps.
    bool loop = false;
    // When the clip ends or is stopped, the object's scale goes back to what it was when
    // the clip began, while alpha stays where the clip left it: a clip that shrinks a cell
    // away must not leave the cell at scale 0 for the next piece put there.
    bool restoreScale = false;

    AnimationClip& AddScaleKey(float time, float scale);
    AnimationClip& AddAlphaKey(float time, float alpha);

    float length() const { return length_; }
    bool hasScale() const { return !scale_.empty(); }
    bool hasAlpha() const { return !alpha_.empty(); }
    float ScaleAt(float time) const { return Sample(scale_, time); }
    float AlphaAt(float time) const { return Sample(alpha_, time); }

    // The board cells' "Eat" clip: a quick swell, then shrink and fade to nothing in 0.3 s
    // (scale 1 → 1.15 → 0, alpha 1 → 0), the scale restored at the end.
    static std::shared_ptr<const AnimationClip> Eat();

private:
    static void Insert(std::vector<Key>& keys, Key key);
    static float Sample(const std::vector<Key>& keys, float time);

    std::vector<Key> scale_;
    std::vector<Key> alpha_;
    float length_ = 0.0f;
};

}  // namespace platform
