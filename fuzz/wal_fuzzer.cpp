// The judge of a write-ahead log over whatever a log and its store's first page may hold: the
// input builds a log whose header and frames mostly pass their checksums (random bytes alone
// would never get past the header), with pages, commits, salts and marks of its choosing, and
// now and then a broken checksum, a cut frame or a store header of its own. The judge must
// answer without a crash, and a log it calls the store's must never carry another mark.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sqlite/WalCheck.h"

namespace {

namespace fs = std::filesystem;

void PutBig(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

std::uint32_t Word(const std::string& bytes, std::size_t at, bool big) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
        value |= big ? byte << (24 - 8 * i) : byte << (8 * i);
    }
    return value;
}

// SQLite's log checksum, written here from its file format's description.
void Sum(const std::string& bytes, std::size_t from, std::size_t size, bool big,
         std::array<std::uint32_t, 2>& s) {
    for (std::size_t i = from; i + 8 <= from + size; i += 8) {
        s[0] += Word(bytes, i, big) + s[1];
        s[1] += Word(bytes, i + 4, big) + s[0];
    }
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-wal-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint32_t pageSize = 512u << in.ConsumeIntegralInRange(0, 3);
    const bool big = in.ConsumeBool();
    const std::uint32_t mark = in.ConsumeBool() ? 0 : in.ConsumeIntegral<std::uint32_t>();

    // The store: a first page with its header, or a few bytes of anything.
    std::string store(in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(0, 120) : pageSize,
                      '\0');
    if (store.size() >= 100) {
        store.replace(0, 16, std::string("SQLite format 3\0", 16));
        const std::uint32_t storedSize = in.ConsumeBool() ? pageSize : 1024;
        store[16] = static_cast<char>((storedSize >> 8) & 0xff);
        store[17] = static_cast<char>(storedSize & 0xff);
        PutBig(store, 68, mark);
    } else {
        for (char& byte : store)
            byte = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    }

    std::string log(32, '\0');
    PutBig(log, 0, big ? 0x377f0683 : 0x377f0682);
    PutBig(log, 4, in.ConsumeBool() ? 3007000 : in.ConsumeIntegral<std::uint32_t>());
    PutBig(log, 8, pageSize);
    PutBig(log, 12, in.ConsumeIntegral<std::uint32_t>());
    const std::uint32_t salt1 = in.ConsumeIntegral<std::uint32_t>();
    const std::uint32_t salt2 = in.ConsumeIntegral<std::uint32_t>();
    PutBig(log, 16, salt1);
    PutBig(log, 20, salt2);
    std::array<std::uint32_t, 2> sum{0, 0};
    Sum(log, 0, 24, big, sum);
    PutBig(log, 24, sum[0]);
    PutBig(log, 28, sum[1]);

    // What the judge should replay, worked out as the log is made: the frames while the
    // chain holds, up to its last commit, less a last frame cut short.
    const bool cut = in.ConsumeBool();
    bool chain = Word(log, 4, true) == 3007000;
    bool committed = false;
    std::vector<std::uint32_t> marks;
    std::vector<std::uint32_t> committedMarks;
    const int frames = in.ConsumeIntegralInRange(0, 12);
    for (int f = 0; f < frames && in.remaining_bytes() > 0; ++f) {
        const std::size_t at = log.size();
        log.append(24 + pageSize, '\0');
        const std::uint32_t page = in.ConsumeIntegralInRange<std::uint32_t>(0, 4);
        const bool commit = in.ConsumeBool();
        const bool badSalt = in.ConsumeProbability<float>() < 0.1f;
        PutBig(log, at, page);
        PutBig(log, at + 4, commit ? page + 1 : 0);
        PutBig(log, at + 8, badSalt ? salt1 + 1 : salt1);
        PutBig(log, at + 12, salt2);
        const std::uint32_t carried =
            in.ConsumeBool() ? mark : in.ConsumeIntegralInRange<std::uint32_t>(0, 3);
        if (page == 1) PutBig(log, at + 24 + 68, carried);
        const std::string filler = in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 64));
        log.replace(at + 24 + 100, filler.size(), filler);
        Sum(log, at, 8, big, sum);
        Sum(log, at + 24, pageSize, big, sum);
        const bool broken = in.ConsumeProbability<float>() < 0.1f;
        PutBig(log, at + 16, sum[0] ^ (broken ? 1u : 0u));
        PutBig(log, at + 20, sum[1]);
        const bool last = f + 1 == frames || in.remaining_bytes() == 0;
        chain = chain && page != 0 && !badSalt && !broken && !(cut && last);
        if (!chain) continue;
        if (page == 1) marks.push_back(carried);
        if (commit) {
            committed = true;
            committedMarks = marks;
        }
    }
    if (cut && log.size() > 32) log.resize(log.size() - in.ConsumeIntegralInRange(1, 40));

    const fs::path file = Folder() / "prefs-10.sqlite";
    Write(file, store);
    Write(fs::path(file.string() + "-wal"), log);
    const platform::WalCheck::Result result =
        platform::WalCheck::Judge(file, fs::path(file.string() + "-wal"));
    if (result.verdict == platform::WalCheck::Verdict::Unreadable) std::abort();
    // Beside a marked store of the log's page size, a log with commits is its own exactly when
    // every committed page 1 carries its mark, and one does.
    const std::uint32_t storedSize =
        store.size() >= 100 ? Word(store, 16, true) >> 16 : std::uint32_t{0};
    const bool marked = mark != 0 && storedSize == pageSize;
    if (marked && committed) {
        bool own = !committedMarks.empty();
        for (const std::uint32_t m : committedMarks)
            own = own && m == mark;
        if (own != (result.verdict == platform::WalCheck::Verdict::Belongs)) std::abort();
    }
    return 0;
}
