#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "reference/BitsetBoard.h"
#include "reference/BitsetGenerator.h"
#include "reference/BitsetPiece.h"
#include "reference/BitsetSearch.h"
#include "reference/PlainBoard.h"
#include "reference/PlainCatalogue.h"
#include "reference/PlainGenerator.h"
#include "reference/PlainSearch.h"

namespace differential {

// The two plain implementations, one cell at a time and one 128-bit bitset, under one face so
// that the same tests hold each of them to the same values and to the engine.
struct PerCell {
    using Board = PlainReference::PlainBoard;
    using Search = PlainReference::PlainSearch;
    using Generator = PlainReference::PlainGenerator;
    using Piece = PlainReference::PlainPiece;
    static const Piece& Get(char letter) { return PlainReference::PlainCatalogue::Get(letter); }
};

struct Bitset {
    using Board = PlainReference::BitsetBoard;
    using Search = PlainReference::BitsetSearch;
    using Generator = PlainReference::BitsetGenerator;
    using Piece = PlainReference::BitsetPiece;
    static const Piece& Get(char letter) { return PlainReference::BitsetPiece::Get(letter); }
};

using References = ::testing::Types<PerCell, Bitset>;

struct ReferenceNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, PerCell> ? "PerCell" : "Bitset";
    }
};

}  // namespace differential
