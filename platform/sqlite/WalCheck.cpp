/*
 * Judges whether a write-ahead log belongs to the database it lies beside, reading the bytes of
 * both itself and writing neither. Judge follows the log's checksum chain to the last commit,
 * gathers the mark carried by each copy of page 1, and then compares page size and marks with the
 * database's header. Stray and Unreadable come with a reason; a default result means that there is
 * nothing to merge or that nothing speaks against the log.
 */
#include "platform/sqlite/WalCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;
constexpr std::uint32_t kMagicBig = 0x377f0683;
constexpr std::uint32_t kWalVersion = 3007000;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::size_t kDbHeader = 100;
// The application id's place in the database header. Page 1 starts with that header, so the same
// offset serves for a page 1 image in the log.
constexpr std::size_t kAppIdAt = 68;
// The closing NUL counts: sizeof gives the 16 bytes that open a database.
constexpr char kSqliteMagic[] = "SQLite format 3";

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t Little32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

// The log's running checksum: pairs of 32-bit words in the byte order its magic names.
struct Checksum {
    bool big = false;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;

    // The sums carry over from call to call and wrap at 32 bits. Starting from zero, the words 1
    // and 2 give s1 = 1 and s2 = 3; then 3 and 4 give s1 = 7 and s2 = 14. A tail shorter than 8
    // bytes would be left out, so sizes must be multiples of 8.
    void Add(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            s1 += (big ? Big32(bytes + i) : Little32(bytes + i)) + s2;
            s2 += (big ? Big32(bytes + i + 4) : Little32(bytes + i + 4)) + s1;
        }
    }
    // The stored sums are big-endian whichever byte order the words were summed in.
    bool Matches(const unsigned char* stored) const {
        return Big32(stored) == s1 && Big32(stored + 4) == s2;
    }
};

// A file opened to read, never blocking and never through a link; closed with its owner.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)),
          error_(fd_ < 0 ? errno : 0) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0) {
            regular_ = S_ISREG(info.st_mode);
            size_ = static_cast<std::uintmax_t>(info.st_size);
        }
    }
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool open() const { return fd_ >= 0; }
    int error() const { return error_; }
    bool regular() const { return regular_; }
    std::uintmax_t size() const { return size_; }

    // The whole span at offset, or false.
    bool ReadAt(unsigned char* into, std::size_t size, std::uintmax_t offset) const {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got =
                ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            // Zero is the end of the file: a span cut short counts as not read.
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    // Must stay declared before error_: members are initialised in this order, and error_ takes
    // the errno that the open left.
    int fd_;
    int error_;
    bool regular_ = false;
    std::uintmax_t size_ = 0;
};

WalCheck::Result Stray(std::string why) {
    return {WalCheck::Verdict::Stray, std::move(why)};
}

}  // namespace

WalCheck::Result WalCheck::Judge(const std::filesystem::path& store,
                                 const std::filesystem::path& wal) {
    const ReadOnlyFile log(wal);
    if (!log.open()) {
        if (log.error() == ENOENT) return {};
        if (log.error() == ELOOP) return Stray("it is a symbolic link");
        return {Verdict::Unreadable, std::strerror(log.error())};
    }
    if (!log.regular()) return Stray("it is not a regular file");
    // Also bounds how much the frame loop below can read.
    if (log.size() > kLargest) return Stray("it is larger than any log of a store");

    // A header SQLite would not take means a log it starts afresh: nothing to merge.
    std::array<unsigned char, kWalHeader> header{};
    if (log.size() < kWalHeader || !log.ReadAt(header.data(), header.size(), 0)) return {};
    const std::uint32_t magic = Big32(header.data());
    const std::uint32_t pageSize = Big32(header.data() + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0. The range also
    // limits the frame buffer sized from this field.
    if ((magic != kMagicLittle && magic != kMagicBig) || Big32(header.data() + 4) != kWalVersion ||
        pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return {};
    }
    Checksum sum;
    sum.big = magic == kMagicBig;
    // The header's sum covers its first 24 bytes and is stored in the last 8. The same running sum
    // goes on into the frames, so it is not started anew.
    sum.Add(header.data(), 24);
    if (!sum.Matches(header.data() + 24)) return {};

    // The frames SQLite would replay: while the salts and the running checksum hold, up to
    // the last commit frame. Of each, only whether page 1 carries a mark matters here.
    std::vector<unsigned char> frame(kFrameHeader + pageSize);
    std::vector<std::uint32_t> marks;
    std::size_t marksCommitted = 0;
    bool committed = false;
    // With 4096-byte pages a frame takes 4120 bytes, so frames start at 32, 4152, 8272; a partial
    // one at the end is not looked at.
    for (std::uintmax_t at = kWalHeader; at + frame.size() <= log.size(); at += frame.size()) {
        if (!log.ReadAt(frame.data(), frame.size(), at)) break;
        const std::uint32_t page = Big32(frame.data());
        // Frames left from before the log was restarted carry older salts, and end the walk.
        if (page == 0 || std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) break;
        // Only the page number and commit field of the frame header are summed, then the page; the
        // salts and the stored sum are left out.
        sum.Add(frame.data(), 8);
        sum.Add(frame.data() + kFrameHeader, pageSize);
        if (!sum.Matches(frame.data() + 16)) break;
        if (page == 1) marks.push_back(Big32(frame.data() + kFrameHeader + kAppIdAt));
        // Non-zero only in a commit frame, where it gives the database's size in pages.
        if (Big32(frame.data() + 4) != 0) {
            committed = true;
            marksCommitted = marks.size();
        }
    }
    if (!committed) return {};
    // Marks seen after the last commit belong to a transaction that would not be replayed.
    marks.resize(marksCommitted);

    const ReadOnlyFile db(store);
    if (!db.open() && db.error() != ENOENT) return {Verdict::Unreadable, std::strerror(db.error())};
    // A missing store counts as empty here: committed frames have nothing to belong to.
    if (!db.open() || db.size() == 0) return Stray("the store it would be merged into is empty");
    std::array<unsigned char, kDbHeader> dbHeader{};
    if (!db.regular() || db.size() < kDbHeader || !db.ReadAt(dbHeader.data(), dbHeader.size(), 0) ||
        std::memcmp(dbHeader.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) {
        // Without a database header there is nothing to hold the log against, so it is not called
        // stray.
        return {};
    }
    // Two bytes cannot hold 65536, so the format writes 1 for it; the bytes 0x10 0x00 mean 4096.
    const std::uint32_t storedSize = (std::uint32_t{dbHeader[16]} << 8) | dbHeader[17];
    if ((storedSize == 1 ? 65536u : storedSize) != pageSize) {
        return Stray("its pages are not the size of the store's");
    }

    const std::uint32_t mark = Big32(dbHeader.data() + kAppIdAt);
    // A marked store accepts only its own mark, on every committed copy of page 1.
    if (mark != 0) {
        if (marks.empty()) return Stray("none of its commits carries the store's mark");
        for (const std::uint32_t carried : marks) {
            if (carried == 0) return Stray("it was written without the store's mark");
            if (carried != mark) return Stray("it carries the mark of another store");
        }
        return {};
    }
    // Unmarked so far: frames without a mark, then at most one mark from its first commit.
    std::optional<std::uint32_t> gained;
    // Marks 0, 0, 7, 7 pass, as does no mark at all; 7, 9 is stray, and so is 0, 7, 0, since a
    // mark once gained may not vanish.
    for (const std::uint32_t carried : marks) {
        if (carried == 0 && !gained) continue;
        if (!gained) gained = carried;
        if (carried != *gained) return Stray("it carries the marks of other stores");
    }
    return {};
}

}  // namespace platform
