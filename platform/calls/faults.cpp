/*
 * Turns the text of a fault list into entries and counts the uses of calls against them. Parsing
 * works from the outside in: the list is cut at ';', an entry at its first '=' and last '@', an
 * action at its first ':'. A piece that cannot be read at one level fails the whole list. The use
 * counts live in the entries, so the caller's vector carries the state from one fire_fault to the
 * next.
 */
#include "platform/calls/faults.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace calls {
namespace {

// A whole decimal integer (sign allowed), nothing after it.
bool parse_int(const std::string& text, int* value)
{
    // strtol would turn empty text into 0 with nothing left over, which would pass as a number.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// "T[/E],T[/E]..."
bool parse_fault_tokens(const std::string& text, Fault_Entry* entry)
{
    size_t start = 0;
    // The <= lets a trailing comma yield one more, empty item, which parse_int refuses. "12/7,9"
    // gives the pairs (12, 7) and (9, 0).
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t slash = item.find('/');
        int token = 0, entity = 0;
        if (!parse_int(item.substr(0, slash), &token)) return false;
        if (slash != std::string::npos && !parse_int(item.substr(slash + 1), &entity)) return false;
        entry->faults.emplace_back(token, entity);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !entry->faults.empty();
}

// "KIND:VALUE" with KIND ifail, state, faults, signal, answer or text.
bool parse_action(const std::string& text, Fault_Entry* entry)
{
    // Only the first colon splits, so a text value may contain more of them.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = text.substr(0, colon), value = text.substr(colon + 1);
    if (kind == "text") {
        entry->kind = Fault_Kind::text;
        entry->text = value;
        return true;
    }
    if (kind == "faults") {
        entry->kind = Fault_Kind::faults;
        return parse_fault_tokens(value, entry);
    }
    if (kind == "state") {
        entry->kind = Fault_Kind::state;
        const size_t slash = value.find('/');
        // "5/12" gives identifier 12 and code 5; a plain "5" leaves the identifier at 0.
        if (slash != std::string::npos && !parse_int(value.substr(slash + 1), &entry->identifier))
            return false;
        return parse_int(value.substr(0, slash), &entry->code);
    }
    if (kind == "ifail")
        entry->kind = Fault_Kind::ifail;
    else if (kind == "signal")
        entry->kind = Fault_Kind::signal;
    else if (kind == "answer")
        entry->kind = Fault_Kind::answer;
    else
        return false;
    return parse_int(value, &entry->code) && (entry->kind != Fault_Kind::ifail || entry->code != 0);
}

// "NAME=ACTION@N[+]"
bool parse_entry(const std::string& text, Fault_Entry* entry)
{
    // Searching for '@' from the end lets a text value contain one: "A=text:x@y@3" answers "x@y"
    // on use 3.
    const size_t equals = text.find('='), at = text.rfind('@');
    if (equals == std::string::npos || at == std::string::npos || at < equals) return false;
    entry->name = text.substr(0, equals);
    if (entry->name.empty()) return false;
    std::string use = text.substr(at + 1);
    if (!use.empty() && use.back() == '+') {
        entry->onwards = true;
        use.pop_back();
    }
    if (!parse_int(use, &entry->use) || entry->use < 1) return false;
    return parse_action(text.substr(equals + 1, at - equals - 1), entry);
}

} // namespace

bool parse_fault_list(const char* text, std::vector<Fault_Entry>* entries)
{
    if (text == nullptr) return false;
    std::vector<Fault_Entry> parsed;
    const std::string all = text;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string item = all.substr(start, end - start);
        // Blanks and line ends around an entry are dropped, and an entry left empty is skipped, so
        // a closing ';' does no harm.
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back())))
            item.pop_back();
        size_t lead = 0;
        while (lead < item.size() && std::isspace(static_cast<unsigned char>(item[lead]))) ++lead;
        item.erase(0, lead);
        if (!item.empty()) {
            Fault_Entry entry;
            if (!parse_entry(item, &entry)) return false;
            parsed.push_back(entry);
        }
        start = end + 1;
    }
    // Reached only when every entry has parsed. An empty list gets here too and succeeds with
    // nothing added.
    entries->insert(entries->end(), parsed.begin(), parsed.end());
    return true;
}

const Fault_Entry* fire_fault(std::vector<Fault_Entry>* entries, const char* name)
{
    const Fault_Entry* fired = nullptr;
    // The loop goes on after a match so that later entries of the same name keep counting. With
    // entries at @1 and @2, the first use fires the first entry and brings both to 1; the second
    // use fires the second. The pointer returned is good only until the vector changes.
    for (Fault_Entry& entry : *entries) {
        if (entry.name != name) continue;
        ++entry.seen;
        const bool fires = entry.onwards ? entry.seen >= entry.use : entry.seen == entry.use;
        if (fires && fired == nullptr) fired = &entry;
    }
    return fired;
}

} // namespace calls
