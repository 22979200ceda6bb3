#include "tools/doubles/hexmend_request.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "parasolid/bridge/bridge_settings.h"
#include "runtime/settings_tables.h"

namespace {

// How many values follow a word of the converter's own.
enum class Values { none, one, optional_number };

struct Own_Word {
    const char* word;
    Values values;
};

// The converter's words that the kernel bridge does not take; their meaning inside the
// converter is ours to choose, and the double needs none of them but the ones read below.
constexpr Own_Word own_words[] = {
    {"filefail", Values::none},
    {"csg_prep", Values::one},
    {"csg_shift", Values::one},
    {"split_brep", Values::none},
    {"create_osol_topol", Values::none},
    {"no_sew_increm", Values::none},
    {"sew_increm", Values::one},
    {"csgfix", Values::none},
    {"nosew", Values::none},
    {"pssew", Values::optional_number},
    {"nomergen", Values::none},
    {"assoc", Values::none},
    {"mprops", Values::none},
    {"create_wire", Values::none},
    {"no_fsol_fix", Values::none},
    {"ps_fix_osol", Values::none},
};

bool whole_number(const char* text, int* value)
{
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || n < -2147483647L || n > 2147483647L) return false;
    *value = static_cast<int>(n);
    return true;
}

struct Words {
    int count;
    char** words;
    int at;
    const char* next() const { return at + 1 < count ? words[at + 1] : nullptr; }
};

// A word of ours at w.at (moved onto its last value). 1 taken, 0 not ours, -1 a value missing.
int take_own_word(Words& w)
{
    for (const Own_Word& own : own_words) {
        if (std::strcmp(w.words[w.at], own.word) != 0) continue;
        if (own.values == Values::one) {
            if (w.next() == nullptr) return -1;
            ++w.at;
        } else if (own.values == Values::optional_number && w.next() != nullptr &&
                   settings_number_word(w.next())) {
            ++w.at;
        }
        return 1;
    }
    return 0;
}

// "from" a "to" b, "psver" 381 and "progress_xml". 1 taken, 0 not one of them, -1 malformed.
int take_request_word(Words& w, Hexmend_Request* r, std::string* error)
{
    const char* word = w.words[w.at];
    if (std::strcmp(word, "progress_xml") == 0) {
        r->xml = true;
        return 1;
    }
    if (std::strcmp(word, "psver") == 0) {
        int version = 0;
        if (!whole_number(w.next(), &version) || version != HEXMEND_VERSION) {
            *error = "psver needs the version 381";
            return -1;
        }
        ++w.at;
        return 1;
    }
    if (std::strcmp(word, "from") != 0) return 0;
    const bool to_word = w.at + 2 < w.count && std::strcmp(w.words[w.at + 2], "to") == 0;
    if (!whole_number(w.next(), &r->from) || !to_word ||
        !whole_number(w.at + 3 < w.count ? w.words[w.at + 3] : nullptr, &r->to) || r->from < 0 ||
        r->to < r->from) {
        *error = "from needs a gco id, then to and a gco id not below it";
        return -1;
    }
    r->pick = true;
    w.at += 3;
    return 1;
}

} // namespace

int parse_hexmend_arguments(int argc, char** argv, Hexmend_Request* request, std::string* error)
{
    if (argc < HEXMEND_FIXED_ITEMS || std::strcmp(argv[3], HEXMEND_PROGRESS_WORD) != 0) {
        *error = "usage: hexmend381.exe neutral_file base_name progress_file progress options...";
        return HEXMEND_BAD_ARGUMENTS;
    }
    request->neutral_file = argv[1];
    request->base = argv[2];
    request->progress_file = argv[4];
    if (request->neutral_file.empty() || request->base.empty() || request->progress_file.empty()) {
        *error = "an empty file name";
        return HEXMEND_BAD_ARGUMENTS;
    }
    reset_bridge_settings();
    apply_bridge_environment();
    Words w{argc, argv, HEXMEND_FIXED_ITEMS};
    for (; w.at < argc; ++w.at) {
        int taken = take_request_word(w, request, error);
        if (taken == 0) taken = take_own_word(w);
        if (taken == 0) taken = apply_bridge_keyword(argc, argv, &w.at);
        if (taken == 1) continue;
        if (error->empty())
            *error =
                std::string(taken < 0 ? "a value missing after " : "unknown option ") + argv[w.at];
        return HEXMEND_BAD_ARGUMENTS;
    }
    return 0;
}
