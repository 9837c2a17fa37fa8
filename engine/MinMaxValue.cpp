/*
 * Stores both bounds as given, without ordering them or checking for an empty range.
 */
#include "engine/MinMaxValue.h"

namespace GameTessaroCore {

MinMaxValue::MinMaxValue(int min, int max) : min(min), max(max) {}

int MinMaxValue::GetMin() const {
    return min;
}

int MinMaxValue::GetMax() const {
    return max;
}

}  // namespace GameTessaroCore
