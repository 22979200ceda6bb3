// The font table of the CATIA V4 reader.
#include "catia4/read/appearance/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Name buffers hold one byte more than this width for the terminator. The same value, passed as
// width to find_graphism_v4, selects the long name.
constexpr int LONG_NAME = 8;
constexpr int SHORT_NAME = 4;
// A file type of 3 is kept as 0.
constexpr int FILE_TYPE_3 = 3;
// The number a CHR_DSUS font takes when it is appended.
constexpr int CHR_DSUS_NUMBER = 49;
constexpr int LINE_BYTES = 512;

// The functions here share this one table in the reader state. References and pointers to its
// entries last only until an entry is appended or the table is freed, since the vector may then
// move or drop its storage.
Font_Table_V4& table()
{
    return reader_state_v4.fonts;
}

// Only the names are stored; the number follows from the place in the array, so inserting or
// moving a row renumbers the fonts after it.
struct Default_Font {
    const char* name;
    const char* short_name;
};

// The 52 built-in fonts, numbers 1 to 52.
const Default_Font default_fonts[DEFAULT_FONTS] = {
    {"CHR_DSUS", "DSUS"}, {"CHR_DSDT", "DSDT"}, {"CHR_DSFC", "DSFC"}, {"CHR_DSHB", "DSHB"},
    {"CHR_DSIT", "DSIT"}, {"CHR_DSJP", "DSJP"}, {"CHR_DSSD", "DSSD"}, {"CHR_DSUK", "DSUK"},
    {"CHR_DSFT", "DSFT"}, {"CHR_DSIS", "DSIS"}, {"CHR_KANJ", "KANJ"}, {"????????", "????"},
    {"????????", "????"}, {"EUUS_VCF", "DSUS"}, {"EUDT_VCF", "DSDT"}, {"EUFC_VCF", "DSFC"},
    {"EUHB_VCF", "DSHB"}, {"EUIT_VCF", "DSIT"}, {"EUJP_VCF", "DSJP"}, {"EUSD_VCF", "DSSD"},
    {"EUUK_VCF", "DSUK"}, {"EUUS_SCF", "DSUS"}, {"EUDT_SCF", "DSDT"}, {"EUFC_SCF", "DSFC"},
    {"EUHB_SCF", "DSHB"}, {"EUIT_SCF", "DSIT"}, {"EUJP_SCF", "DSJP"}, {"EUSD_SCF", "DSSD"},
    {"EUUK_SCF", "DSUK"}, {"CPL_CHR ", "DSUS"}, {"CPL_USSM", "DSUS"}, {"CPL_USLG", "DSUS"},
    {"CPL_FTSM", "DSFT"}, {"CPL_FTLG", "DSFT"}, {"CHR_DSES", "DSES"}, {"NLS_ISO1", "ISO1"},
    {"NLS_I850", "I850"}, {"NLS_S932", "S932"}, {"EUUS_MCF", "DSUS"}, {"EUDT_MCF", "DSDT"},
    {"EUFC_MCF", "DSFC"}, {"EUHB_MCF", "DSHB"}, {"EUIT_MCF", "DSIT"}, {"EUJP_MCF", "DSJP"},
    {"EUSD_MCF", "DSSD"}, {"EUUK_MCF", "DSUK"}, {"NLS_ISO2", "ISO2"}, {"NLS_ISO5", "ISO5"},
    {"UNKNOWN ", "MYST"}, {"UNKNOWN ", "MYST"}, {"KANJI   ", "KANJ"}, {"KANJI   ", "KANJ"},
};

// The name cut to width characters, NULs after it up to and with to[width].
void copy_name(char* to, const char* from, int width)
{
    // Clearing width + 1 bytes first supplies the terminator, because the copy below stops at the
    // width and brings none of its own for a full 8-character name.
    std::memset(to, 0, width + 1);
    std::memcpy(to, from, strnlen(from, width));
}

// Position 0 gives number 1, CHR_DSUS. The fields not set here keep the initial values of
// Font_Entry_V4.
Font_Entry_V4 default_entry(int position)
{
    Font_Entry_V4 e;
    e.number = position + 1;
    copy_name(e.name, default_fonts[position].name, LONG_NAME);
    copy_name(e.short_name, default_fonts[position].short_name, SHORT_NAME);
    return e;
}

// The long name blank-padded to 8 characters, as the table holds it.
void padded(const char* name, char out[LONG_NAME + 1])
{
    // Blanks fill what the name leaves free, so "KANJI" and "KANJI   " come out equal. A null name
    // gives eight blanks.
    std::memset(out, ' ', LONG_NAME);
    out[LONG_NAME] = 0;
    for (int i = 0; name && i < LONG_NAME && name[i]; ++i) out[i] = name[i];
}

// Both sides are padded before the comparison, as table names may carry trailing blanks while a
// caller's name may end early.
bool same_long_name(const Font_Entry_V4& e, const char* name)
{
    char a[LONG_NAME + 1], b[LONG_NAME + 1];
    padded(e.name, a);
    padded(name, b);
    return std::strcmp(a, b) == 0;
}

// The first position after the built-in fonts (0 when the table has none).
int first_user_position()
{
    // Searches by number start here. The built-in block is looked up by position instead, so with
    // the defaults loaded the search begins at position 52.
    return catia4_driver_environment.no_default_fonts ? 0 : DEFAULT_FONTS;
}

// The empty initialisers matter: %8c and %4c in parse_line store no terminator, so the last byte
// of each name must already be zero.
struct Font_Line {
    int number = 0, type = 0, id = 0;
    char name[LONG_NAME + 1] = "", short_name[SHORT_NAME + 1] = "";
    float f[3] = {0, 0, 0};
};

bool parse_line(const char* text, Font_Line* line)
{
    // All eight fields must convert. %8c and %4c take exactly that many characters, blanks
    // included, so a shorter name has to be blank-padded in the file or it swallows part of the
    // next field. An accepted line is "60 MYFONT   MYFN 0 1.0 1.0 1.0 7".
    return std::sscanf(text, "%d %8c %4c %d %f %f %f %d", &line->number, line->name,
                       line->short_name, &line->type, &line->f[0], &line->f[1], &line->f[2],
                       &line->id) == 8;
}

// Going through set_font_entry gives a file line the same treatment as any other entry: type 3
// becomes 0 and the default mark is cleared.
int store_line(int position, const Font_Line& l)
{
    return set_font_entry(position, l.number, l.name, l.short_name, l.type, l.f[0], l.f[1], l.f[2],
                          l.id);
}

// beyond_table: the number lies past the table of a file that merges into
// the defaults, where CHR_DSUS is renumbered; a file that is the whole table
// (KW_QOV_FONTS) keeps every line as it stands.
void append_line(const Font_Line& line, bool beyond_table)
{
    Font_Line l = line;
    if (beyond_table && std::strncmp(l.name, "CHR_DSUS", LONG_NAME) == 0)
        l.number = CHR_DSUS_NUMBER;
    // The current size is the position one past the end, which set_font_entry takes as an append.
    if (store_line(static_cast<int>(table().entries.size()), l) != 0)
        print_warn_message("Warning: Failed to add user font\n");
}

// Without KW_QOV_FONTS: a line replaces the font of its number or is appended.
void merge_line(const Font_Line& l)
{
    // The message has no line end; whichever branch follows completes it with
    // print_message_continuation, so nothing else should be printed in between.
    print_info_message("Info: font %d id %d %s %s %f %f %f ", l.number, l.id, l.name, l.short_name,
                       l.f[0], l.f[1], l.f[2]);
    std::vector<Font_Entry_V4>& t = table().entries;
    // Numbers 1 to 52 are positions plus one: number 14 replaces position 13. read_font_file has
    // already dropped numbers below 1, which would index before the table.
    if (l.number <= DEFAULT_FONTS && l.number <= static_cast<int>(t.size())) {
        // Read before store_line, which clears the mark; afterwards the message could not tell a
        // built-in font from one replaced earlier.
        const bool was_default = t[l.number - 1].is_default != 0;
        print_message_continuation(was_default ? "Replacing default font\n"
                                               : "Replacing user default font\n");
        if (store_line(l.number - 1, l) != 0)
            print_warn_message("Warning: Failed to replace default font\n");
        return;
    }
    // A number above 52 is no position, so the user entries are searched for it. A later line with
    // the same number replaces the earlier one instead of adding a second.
    for (size_t p = first_user_position(); p < t.size(); ++p)
        if (t[p].number == l.number) {
            print_message_continuation("Replacing user font\n");
            store_line(static_cast<int>(p), l);
            return;
        }
    print_message_continuation("Adding user font\n");
    append_line(l, true);
}

// Lines take effect one by one as they are read, so the entries stored before an early end of the
// read stay in the table.
void read_font_file(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0) {
        print_warn_message("Warning: font file %s doesn't exist\n", path);
        return;
    }
    // A pipe or a device named as the font file would hold the read for ever.
    FILE* f = S_ISREG(st.st_mode) ? std::fopen(path, "r") : nullptr;
    // Two cases arrive here with a null file: one that is not regular and was not opened, and a
    // regular one that fopen refused. The message tells them apart.
    if (!f) {
        print_warn_message(S_ISREG(st.st_mode) ? "Warning: can't read font file %s\n"
                                               : "Warning: can't open font file %s\n",
                           path);
        return;
    }
    print_info_message("Info: Using font file %s\n", path);
    char text[LINE_BYTES];
    int count = 0;
    while (std::fgets(text, sizeof text, f)) {
        Font_Line line;
        // The first line without eight fields ends the read, and a blank line counts as one.
        if (!parse_line(text, &line)) break;
        ++count;
        // A number below 1 names no font and no position: the line is passed over.
        if (line.number < 1) {
            print_warn_message("Warning: font number %d below 1 ignored\n", line.number);
            continue;
        }
        // Here the file is the whole table, and each line goes to the next free position, even
        // when its number is 52 or less.
        if (catia4_driver_environment.no_default_fonts) {
            print_info_message("Info: font %d %d id %d %s %s %f %f %f ", count, line.number,
                               line.id, line.name, line.short_name, line.f[0], line.f[1],
                               line.f[2]);
            print_message_continuation("Adding user font\n");
            append_line(line, false);
        } else {
            merge_line(line);
        }
    }
    std::fclose(f);
}

} // namespace

void load_font_table()
{
    Font_Table_V4& t = table();
    // Makes the call cheap enough for each lookup to begin with it.
    if (t.built) return;
    // Set whatever the outcome, so a missing file is tried, and warned about, once until the table
    // is freed.
    t.built = true;
    t.entries.clear();
    if (!catia4_driver_environment.no_default_fonts)
        for (int i = 0; i < DEFAULT_FONTS; ++i) t.entries.push_back(default_entry(i));
    // The file named in the settings takes precedence over the one from the environment.
    const std::string& option = catia4_driver_settings.font_file;
    const std::string& file = option.empty() ? catia4_driver_environment.font_file : option;
    if (file.empty()) {
        print_info_message("Info: Using default font infomation\n");
        return;
    }
    read_font_file(file.c_str());
}

// This does not build the table. Before load_font_table has run, only position 0 of the empty
// table would be accepted, and the later load clears what was stored.
int set_font_entry(int position, int number, const char* long_name, const char* short_name,
                   int type, float f1, float f2, float f3, int id)
{
    std::vector<Font_Entry_V4>& t = table().entries;
    if (position < 0 || position > static_cast<int>(t.size())) return -2;
    // The entry is completed before the table is touched, so a failed append leaves the table as
    // it was.
    Font_Entry_V4 e;
    e.number = number;
    e.id = id;
    e.is_default = 0;
    e.reported = 0;
    e.type = type == FILE_TYPE_3 ? 0 : type;
    e.factors[0] = f1;
    e.factors[1] = f2;
    e.factors[2] = f3;
    copy_name(e.name, long_name, LONG_NAME);
    copy_name(e.short_name, short_name, SHORT_NAME);
    try {
        if (position == static_cast<int>(t.size()))
            t.push_back(e);
        else
            t[position] = e;
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return 0;
}

namespace {

// The entry of a graphism id, or null for an unknown one.
Font_Entry_V4* graphism_entry(int graphism)
{
    std::vector<Font_Entry_V4>& t = table().entries;
    // Ids 1 to 52 are answered by position whatever number the entry holds, larger ones by number:
    // id 5 is entry 4, id 60 the first user entry numbered 60. Zero and negative ids fall through
    // to null.
    if (graphism >= 1 && graphism <= DEFAULT_FONTS)
        return graphism <= static_cast<int>(t.size()) ? &t[graphism - 1] : nullptr;
    if (graphism > DEFAULT_FONTS)
        for (size_t p = first_user_position(); p < t.size(); ++p)
            if (t[p].number == graphism) return &t[p];
    return nullptr;
}

// Logs an entry on its first request. The mark is only read here; find_graphism_v4 sets it after
// the call.
void report_graphism(const Font_Entry_V4& e, int graphism)
{
    if (e.reported) return;
    if (graphism <= DEFAULT_FONTS)
        print_info_message("Info: Requested %s graphism id %d %s %s id %d\n",
                           e.is_default ? "default" : "user", graphism, e.name, e.short_name, e.id);
    else
        print_info_message("Info: Requested user graphism %d %s %s\n", graphism, e.name,
                           e.short_name);
}

} // namespace

void find_graphism_v4(int graphism, int width, char* name, int* type, float* f1, float* f2,
                      float* f3)
{
    load_font_table();
    Font_Entry_V4* e = graphism_entry(graphism);
    if (e) {
        report_graphism(*e, graphism);
    } else {
        print_info_message("Info: Requested unknown graphism id %d\n", graphism);
        // An unknown id is answered with the first entry of the table, so the caller still gets a
        // name and factors.
        std::vector<Font_Entry_V4>& t = table().entries;
        if (!t.empty()) e = &t.front();
    }
    // An empty table (KW_QOV_FONTS without a file) answers with the first built-in font.
    const Font_Entry_V4 fallback = default_entry(0);
    // The reference avoids a second copy; fallback must therefore outlive the reads below.
    const Font_Entry_V4& f = e ? *e : fallback;
    if (e) e->reported = 1;
    copy_name(name, width == LONG_NAME ? f.name : f.short_name,
              width == LONG_NAME ? LONG_NAME : SHORT_NAME);
    *type = f.type;
    *f1 = f.factors[0];
    *f2 = f.factors[1];
    *f3 = f.factors[2];
}

int note_used_font(const char* long_name, int font_id, int* type, float* f1, float* f2, float* f3)
{
    *f1 = *f2 = *f3 = 1.0f;
    // Kept in the run state and not in the table, so the list survives free_font_table.
    std::vector<int>& used = read_run_state_v4.used_fonts;
    if (std::find(used.begin(), used.end(), font_id) == used.end()) {
        used.push_back(font_id);
        if (debug_level == V4_DEBUG_MEMORY) print_debug_message("DEBUG: Used Font %d\n", font_id);
    }
    load_font_table();
    // Returned when no entry has the name; the factors are then 1 and *type keeps the caller's
    // value.
    int number = 1;
    for (const Font_Entry_V4& e : table().entries) {
        if (!same_long_name(e, long_name)) continue;
        number = e.number;
        *type = e.type;
        *f1 = e.factors[0];
        *f2 = e.factors[1];
        *f3 = e.factors[2];
        // Entries may share a name. The one with the asked id ends the search; without such an id
        // the last entry of that name wins. With ids 3 and 7 under one name, asking for 9 gives
        // the entry of id 7.
        if (e.id == font_id) break;
    }
    return number;
}

int font_number_by_name(const char* long_name)
{
    // In contrast to note_used_font, the first entry of the name wins here and no id is recorded.
    load_font_table();
    for (const Font_Entry_V4& e : table().entries)
        if (same_long_name(e, long_name)) return e.number;
    return 1;
}

void free_font_table()
{
    // Assigning a fresh table resets the built mark along with the entries; clearing the entries
    // alone would stop the next lookup from building them.
    table() = Font_Table_V4{};
}

// The pointer goes into the vector, so it holds until note_used_font adds another id. With a count
// of 0 it must not be read.
const int* used_font_ids(int* count)
{
    *count = static_cast<int>(read_run_state_v4.used_fonts.size());
    return read_run_state_v4.used_fonts.data();
}
