#include "nx/read/features/feature_records.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/messages.h"

namespace {

// NX's sequence numbers fit the 30-character buffer the name's tail is read through.
constexpr std::size_t SEQUENCE_TEXT_MAX = 29;

} // namespace

void init_feature_records(Feat_struc* feat, int count)
{
    for (int i = 0; feat != nullptr && i < count; ++i) feat[i] = Feat_struc{};
}

std::string feature_record_text(const char* text, std::size_t most)
{
    if (text == nullptr) return {};
    return std::string(text, strnlen(text, most));
}

int feature_sequence_number(const char* name)
{
    const char* open = name != nullptr ? std::strrchr(name, '(') : nullptr;
    // The tail past "(" less its closing parenthesis; a longer tail is no number NX writes, and
    // would overrun the buffer NX's own reader copies it into.
    const std::size_t tail = open != nullptr ? std::strlen(open + 1) : 0;
    long number = -1;
    if (open != nullptr && tail > 0 && tail <= SEQUENCE_TEXT_MAX) {
        // The digits at the start of the tail less its last character (the closing parenthesis).
        const std::string digits(open + 1, tail - 1);
        char* end = nullptr;
        errno = 0;
        number = std::strtol(digits.c_str(), &end, 10);
        if (end == digits.c_str() || errno == ERANGE || number < 0 || number > INT_MAX) number = -1;
    }
    if (number < 0)
        print_debug_message("<FEAT> - Error - determining sequence number for feature '%s'\n",
                            name != nullptr ? name : "");
    return static_cast<int>(number);
}

int find_feature_by_tag(tag_t tag, const Feat_struc* feat, int count)
{
    for (int i = 0; feat != nullptr && i < count; ++i)
        if (feat[i].ug_tag == tag) return i;
    return -1;
}

int get_ftype_id_of_tag(tag_t tag, const Feat_struc* feat, int count)
{
    const int i = find_feature_by_tag(tag, feat, count);
    return i >= 0 ? feat[i].ftype_id : -1;
}
