#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// Whether a write-ahead log lying beside a store is that store's own, judged from the bytes
// of both before SQLite opens either: SQLite replays any valid log it finds, whichever
// database wrote it. Only the committed frames count, as for SQLite (the chain of salts and
// checksums from the log's header up to its last commit frame).
//
// A store marks itself with an application id of its own, written on page 1, and every
// commit it makes carries page 1: a log whose committed page-1 frames carry another id, or
// none of whose commits carries page 1, was written for another file. So is any log with
// commits beside a store that is missing or empty, or whose pages are of another size. A
// store without a mark yet (one written before marks were kept) takes a log whose frames
// carry no mark, or gain one mark on the way (the commit that marked it).
class WalCheck {
public:
    enum class Verdict { Belongs, Stray, Unreadable };
    struct Result {
        Verdict verdict = Verdict::Belongs;
        // Why a log is stray or cannot be read, for the warning line.
        std::string why;
    };

    // A log larger than this is no store's: the store's logs are cut back to a few MiB.
    static constexpr std::uintmax_t kLargest = std::uintmax_t{256} << 20;

    // Belongs also when there is nothing to merge (no log, an empty one, one without a
    // commit) and when the store is not an SQLite file at all (its damage is judged
    // elsewhere, with the log moved along with it).
    static Result Judge(const std::filesystem::path& store, const std::filesystem::path& wal);
};

}  // namespace platform
