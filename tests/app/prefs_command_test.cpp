/*
 * Checks the prefs command from its words to its exit status and both output streams, against an
 * in-memory store. Parsing and running are separate stages: Parse turns words into a command or
 * throws UsageError, and Run then acts on the store and reports failure through its status.
 * Execute chains the two for the tests that need a store, while the rejection test calls Parse
 * alone.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cli/UsageError.h"
#include "platform/prefs/PrefsInMemory.h"

namespace {

using platform::PrefValue;
using plinkora::PrefsCommand;
using Words = std::vector<std::string>;

struct Result {
    int status;
    std::string out;
    std::string err;
};

// A UsageError from Parse is not caught here, so words passed in must be well formed.
Result Execute(platform::PrefsBackend& store, const Words& words) {
    std::ostringstream out, err;
    const int status = PrefsCommand::Parse(words).Run(store, out, err);
    return {status, out.str(), err.str()};
}

TEST(PrefsCommand, ListShowsOneEscapedLinePerEntrySortedByKey) {
    platform::PrefsInMemory store;
    store.Set("b\tkey", PrefValue(std::in_place_type<std::string>, "two\nlines \\ ok"));
    store.Set("SCORE", PrefValue(std::in_place_type<std::int32_t>, -5));
    store.Set("DELAY_AD", PrefValue(std::in_place_type<float>, 0.5f));
    // The explicit length keeps the NUL byte; built from the pointer alone, the string would end
    // after the bell character.
    store.Set("bell", PrefValue(std::in_place_type<std::string>, std::string("\a\0", 2)));
    const Result r = Execute(store, {"prefs", "list"});
    EXPECT_EQ(r.status, 0);
    // Tabs separate the columns, so a tab inside a key must come out escaped. Order is by byte:
    // capitals precede lower case, and "b\tkey" precedes "bell" because a tab sorts below 'e'.
    EXPECT_EQ(r.out,
              "DELAY_AD\tfloat\t0.5\n"
              "SCORE\tint\t-5\n"
              "b\\tkey\tstring\ttwo\\nlines \\\\ ok\n"
              "bell\tstring\t\\x07\\x00\n");
}

TEST(PrefsCommand, SetGetDeleteRoundTrip) {
    platform::PrefsInMemory store;
    struct Step {
        Words words;
        int status;
        const char* out;
    };
    // Order matters, since the steps share one store: the int set replaces the earlier string, and
    // the second delete returns 1 because the first removed the key.
    const Step steps[] = {
        {{"prefs", "get", "USER_NAME"}, 1, ""},
        {{"prefs", "set", "USER_NAME", "string", "Ada Lovelace"}, 0, ""},
        {{"prefs", "get", "USER_NAME"}, 0, "Ada Lovelace\n"},
        {{"prefs", "set", "USER_NAME", "int", "7"}, 0, ""},
        {{"prefs", "get", "USER_NAME"}, 0, "7\n"},
        {{"prefs", "set", "DELAY_AD", "float", "0.1"}, 0, ""},
        {{"prefs", "get", "DELAY_AD"}, 0, "0.1\n"},
        {{"prefs", "delete", "USER_NAME"}, 0, ""},
        {{"prefs", "delete", "USER_NAME"}, 1, ""},
        {{"prefs", "list"}, 0, "DELAY_AD\tfloat\t0.1\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::PrintToString(s.words));
        const Result r = Execute(store, s.words);
        EXPECT_EQ(r.status, s.status);
        EXPECT_EQ(r.out, s.out);
        // Stderr must have text exactly when the status is nonzero.
        EXPECT_EQ(r.err.empty(), s.status == 0) << r.err;
    }
    // Exact comparison is intended: "0.1" must be stored as the float nearest to it, and std::get
    // throws if the entry has another type.
    EXPECT_EQ(std::get<float>(*store.Find("DELAY_AD")), 0.1f);
}

TEST(PrefsCommand, MissingKeyIsNamedOnStderr) {
    platform::PrefsInMemory store;
    EXPECT_EQ(Execute(store, {"prefs", "get", "no\tsuch"}).err,
              "plinkora: prefs get: no key 'no\\tsuch'\n");
}

TEST(PrefsCommand, RejectsBadWordsBeforeTouchingTheStore) {
    struct Case {
        Words words;
        const char* message;
    };
    // Each message is only a fragment to be found in the full text. 4294967296 is 2^32, which
    // would become 0 if cut to 32 bits.
    const Case cases[] = {
        {{"prefs"}, "expected list, get, set or delete"},
        {{"prefs", "show"}, "not 'show'"},
        {{"prefs", "list", "extra"}, "usage: plinkora prefs list"},
        {{"prefs", "get"}, "usage: plinkora prefs get KEY"},
        {{"prefs", "delete", "a", "b"}, "usage: plinkora prefs delete KEY"},
        {{"prefs", "set", "k", "int"}, "usage: plinkora prefs set KEY"},
        {{"prefs", "set", "k", "double", "1"}, "must be int, float or string, not 'double'"},
        {{"prefs", "set", "k", "int", "1.5"}, "'1.5' is not a whole number"},
        {{"prefs", "set", "k", "int", "4294967296"}, "32-bit range"},
        {{"prefs", "set", "k", "float", "fast"}, "'fast' is not a finite number"},
        {{"prefs", "set", "k", "float", "nan"}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        try {
            PrefsCommand::Parse(c.words);
            // Reached only when Parse returns normally; the failure is non-fatal, so later cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
