// Reads its input as a drawing prefix mapping file. A damaged file must never crash, hang or
// read outside a line; a file that opens reads with 0, every entry and word is lower case and
// no longer than a line, and every drawing name maps to a target the file gave or to "dr". The
// debug listing and every message channel are on, so each entry is formatted too. The input's
// first lines are also title-block values: shortened (never longer than given), split as a date
// (no pair for unpaired controls, else two or three of at most the date room) and as a sequence
// (at most revision, status and sequence).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/master_model/drawing_part_names.h"
#include "nx/write/master_model/title_block_attrs.h"
#include "nx/write/master_model/title_block_values.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_nx_writer_files.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_word(const std::string& word)
{
    check(!word.empty() && word.size() <= static_cast<size_t>(NX_MAPPING_LINE_MAX));
    for (char c : word) check(!(c >= 'A' && c <= 'Z'));
}

// The lines of the input taken as title-block values.
constexpr int VALUE_LINES_MAX = 8;
// Maximum lengths the shortening is tried with: 0 (no limit) up to this less one.
constexpr int VALUE_MAX_LEN_RANGE = 40;
constexpr size_t SEQUENCE_PAIRS_MAX = 3;

void feed_value(const std::string& line, int n)
{
    const int max_len =
        line.empty() ? 0 : static_cast<unsigned char>(line[0]) % VALUE_MAX_LEN_RANGE;
    std::string value = line;
    shorten_attr_value(n % 3 == 0 ? NX_TITLE_DOC_NUMBER : "JX_CDF_TITLE", value, max_len,
                       n % 2 == 0);
    check(value.size() <= line.size());

    std::vector<Attr_Pair> pairs;
    const int result = split_date_attr(NX_TITLE_DRAWN_DATE, line.c_str(), &pairs);
    check(result == 0 ? pairs.size() == 2 || pairs.size() == 3 : pairs.empty());
    for (const Attr_Pair& p : pairs) check(p.value.size() <= NX_DATE_ATTR_VALUE_MAX);

    const std::vector<Attr_Pair> sequence = split_sequence_attr(line.c_str());
    check(sequence.size() <= SEQUENCE_PAIRS_MAX);
    for (const Attr_Pair& p : sequence) check(!p.value.empty());
}

void feed_values(const std::string& text)
{
    size_t start = 0;
    for (int n = 0; n < VALUE_LINES_MAX && start <= text.size(); ++n) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        feed_value(text.substr(start, end - start), n);
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_nx_writer_files_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("dwg_prefix_map", data, size);
    if (!file.ok) return 0;
    fuzz_nx_writer_all_channels_on();
    std::vector<Dwg_Prefix_Map> maps;
    check(read_dwg_prefix_map_file(file.path, &maps) == 0);
    for (const Dwg_Prefix_Map& m : maps) {
        check_word(m.target);
        for (const std::string& o : m.originals) check_word(o);
    }
    // The input's first line as a drawing name.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = text.substr(0, text.find('\n'));
    const std::string target = map_drawing_prefix(name.c_str(), maps);
    bool given = target == NX_DWG_PREFIX_DEFAULT;
    for (const Dwg_Prefix_Map& m : maps) given = given || m.target == target;
    check(given);
    feed_values(text);
    progress_log.progress_file = nullptr;
    return 0;
}
