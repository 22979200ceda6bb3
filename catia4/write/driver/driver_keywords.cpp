#include "catia4/write/driver/driver_keywords.h"

#include <cstdio>
#include <cstring>

#include "catia4/write/driver/start_part_replies.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/write_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

namespace {

Catia_Write_Settings& settings = catia_write_settings;

struct Keyword_Context {
    const char* next; // null when the keyword is the last word
    int* position;
    void consume() { *position += 1; }
};

// A start part message: the screen, and the error channel once the progress
// file is open.
void start_part_message(const char* format, const char* path)
{
    print_screen_message(format, path);
    if (progress_log.progress_file != nullptr) print_error_message(format, path);
}

// The start part is taken when it exists, can be read and read_start_part
// accepts it for the flavour set so far; otherwise the word is left.
void apply_start_part(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("STARTPART option specified with no filename\n");
        return;
    }
    if (!file_exists(k.next)) {
        start_part_message("Error STARTPART %s doesn't exist\n", k.next);
        return;
    }
    if (!catia_readable(k.next)) {
        start_part_message("Error User cannot read STARTPART %s\n", k.next);
        return;
    }
    const int status = read_start_part(k.next);
    if (status == START_PART_OK) {
        settings.start_part_path = k.next;
        if (progress_log.progress_file != nullptr)
            print_option_message("\nUsing start part %s\n", k.next);
        k.consume();
        return;
    }
    start_part_message(start_part_reply(status).text, k.next);
    if (status == START_PART_WRONG_FLAVOUR) close_start_part();
}

void apply_start_part_prefix(Keyword_Context& k)
{
    if (k.next == nullptr) {
        print_screen_message("STARTPART option specified with no filename\n");
        return;
    }
    settings.start_part_prefix = k.next;
    k.consume();
}

struct Driver_Keyword {
    const char* word;
    void (*apply)(Keyword_Context& k);
};

const Driver_Keyword driver_keywords[] = {
    {"startpart", apply_start_part},
    {"start-part", apply_start_part},
    {"start_part", apply_start_part},
    {"startpartprefix", apply_start_part_prefix},
    {"start-part-prefix", apply_start_part_prefix},
    {"start_part_prefix", apply_start_part_prefix},
};

// The start part and its prefix are the writer's settings: its reset gives
// them their defaults.
void reset_nothing() {}

const Settings_Table catia_driver_table = {"catia4 write driver", 71, reset_nothing, nullptr,
                                           apply_catia_driver_keyword};
Settings_Table_Registrar catia_driver_registrar(&catia_driver_table);

} // namespace

int apply_catia_driver_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    Keyword_Context k{p + 1 < word_count ? words[p + 1] : nullptr, position};
    for (const Driver_Keyword& entry : driver_keywords)
        if (settings_keyword_is(words[p], entry.word)) {
            entry.apply(k);
            return 1;
        }
    return 0;
}
