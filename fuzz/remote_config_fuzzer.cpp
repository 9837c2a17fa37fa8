// The remote configuration on arbitrary bytes: as the state file a run starts from, and as
// the document a fetch brings (through a file URL, on the simulated service clock). Either is
// taken or refused with a log line; every value read back is of the type asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/curl/HttpFetcher.h"
#include "platform/net/RemoteConfigClient.h"
#include "platform/net/ServiceWork.h"
#include "platform/routines/MainThreadQueue.h"
#include "platform/system/Log.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plinkora-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Read(const platform::RemoteConfigClient& client) {
    for (const std::string& key : client.Keys()) {
        (void)client.Int64Value(key);
        (void)client.DoubleValue(key);
        (void)client.StringValue(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::filesystem::path state = Folder() / "remote-config-state.json";
    const std::filesystem::path document = Folder() / "remote-config.json";
    std::ofstream(state, std::ios::binary) << input.ConsumeRandomLengthString(4096);
    std::ofstream(document, std::ios::binary) << input.ConsumeRemainingBytesAsString();

    double now = 0;
    platform::MainThreadQueue queue;
    platform::ServiceWork work(platform::ServiceWork::Timing::Simulated, queue,
                               [&now] { return now; });
    platform::HttpFetcher fetcher(work);
    platform::RemoteConfigClient client(fetcher, queue, "file://" + document.string(), state);
    Read(client);
    bool fetched = false;
    client.Fetch(0, [&fetched] { fetched = true; });
    for (int step = 0; step < 50 && !fetched; ++step) {
        now += 1.0;
        work.Settle();
        queue.Drain();
    }
    client.Activate([](bool) {});
    queue.Drain();
    Read(client);
    return 0;
}
