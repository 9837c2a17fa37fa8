/*
 * Plain value holder; the default band has minIndex equal to maxIndex, so it spans no rank.
 */
#include "engine/ScoreRange.h"

namespace GameTessaroCore {

ScoreRange::ScoreRange() : minScore(0), minIndex(0), maxIndex(0) {}

ScoreRange::ScoreRange(int minScore, int minIndex, int maxIndex)
    : minScore(minScore), minIndex(minIndex), maxIndex(maxIndex) {}

}  // namespace GameTessaroCore
