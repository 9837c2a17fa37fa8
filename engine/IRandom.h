#pragma once

namespace GameTessaroCore {

// The engine's random source.
class IRandom {
public:
    virtual ~IRandom();
    // A uniform integer n with minValue <= n < maxValue (minValue when the range is empty).
    virtual int Next(int minValue, int maxValue) = 0;
};

}  // namespace GameTessaroCore
