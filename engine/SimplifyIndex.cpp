/*
 * Takes both lists by value and moves them in; the getters return references that live only as
 * long as the object.
 */
#include "engine/SimplifyIndex.h"

#include <utility>

namespace GameTessaroCore {

SimplifyIndex::SimplifyIndex(std::vector<int> rows, std::vector<int> columns)
    : rows(std::move(rows)), columns(std::move(columns)) {}

const std::vector<int>& SimplifyIndex::GetRows() const {
    return rows;
}

const std::vector<int>& SimplifyIndex::GetColumns() const {
    return columns;
}

}  // namespace GameTessaroCore
