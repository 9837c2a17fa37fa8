/*
 * Turns the words of a command line into one checked action and carries it out on a preferences
 * store. Parse settles word count, type and value before a command exists, so Run never meets a
 * malformed one and has only a missing key left to report. Listed keys and values pass through
 * Escape, which keeps each entry on one line with tabs as the separators.
 */
#include "app/PrefsCommand.h"

#include <ostream>

#include "platform/cli/UsageError.h"
#include "platform/prefs/Prefs.h"

namespace plinkora {

using platform::Prefs;
using platform::PrefType;
using platform::UsageError;

PrefsCommand PrefsCommand::Parse(const std::vector<std::string>& words) {
    const std::string action = words.size() > 1 ? words[1] : "";
    // The count is unsigned, so fewer than two words must give 0 rather than wrap round. For
    // "prefs set k int 5" it is 5 - 2 = 3.
    const std::size_t extra = words.size() < 2 ? 0 : words.size() - 2;
    auto expect = [&](std::size_t count, const char* usage) {
        if (extra != count) throw UsageError(std::string("usage: plinkora prefs ") + usage);
    };
    PrefsCommand c;
    if (action == "list") {
        expect(0, "list");
        c.action_ = Action::List;
    } else if (action == "get") {
        expect(1, "get KEY");
        c.action_ = Action::Get;
        // Indexing is safe only because expect has already thrown for any other word count; the
        // same holds in the branches below.
        c.key_ = words[2];
    } else if (action == "delete") {
        expect(1, "delete KEY");
        c.action_ = Action::Delete;
        c.key_ = words[2];
    } else if (action == "set") {
        expect(3, "set KEY int|float|string VALUE");
        c.action_ = Action::Set;
        c.key_ = words[2];
        const std::optional<PrefType> type = Prefs::ParseType(words[3]);
        if (!type) {
            throw UsageError("prefs set: the type must be int, float or string, not '" + words[3] +
                             "'");
        }
        std::optional<platform::PrefValue> value = Prefs::Parse(*type, words[4]);
        if (!value) {
            throw UsageError("prefs set: '" + words[4] + "' is not " +
                             (*type == PrefType::Int ? "a whole number in the 32-bit range"
                                                     : "a finite number"));
        }
        c.value_ = std::move(*value);
    } else {
        throw UsageError("prefs: expected list, get, set or delete" +
                         (action.empty() ? std::string() : ", not '" + action + "'"));
    }
    return c;
}

int PrefsCommand::Run(platform::PrefsBackend& store, std::ostream& out, std::ostream& err) const {
    switch (action_) {
        case Action::List:
            for (const platform::PrefEntry& e : store.Entries()) {
                out << Escape(e.key) << '\t' << Prefs::TypeName(platform::TypeOf(e.value)) << '\t'
                    << Escape(Prefs::ToText(e.value)) << '\n';
            }
            return 0;
        case Action::Get:
            if (const platform::PrefValue* value = store.Find(key_)) {
                // A single value is printed as it is, without the escaping that list applies.
                out << Prefs::ToText(*value) << '\n';
                return 0;
            }
            break;
        case Action::Set:
            store.Set(key_, value_);
            return 0;
        case Action::Delete:
            if (store.Delete(key_)) return 0;
            break;
    }
    // Only a get or delete that found no key arrives here; list and set return inside the switch.
    err << "plinkora: prefs " << (action_ == Action::Get ? "get" : "delete") << ": no key '"
        << Escape(key_) << "'\n";
    return 1;
}

std::string PrefsCommand::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and so below
        // 0x20. Unsigned, they fall through unchanged and UTF-8 text stays readable.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    // High half first, then low: byte 0x1b becomes \x1b.
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace plinkora
