// The loading step of one model: which fonts its dimension texts use, which codes in each, and
// the glyphs of those codes.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// Builds the glyph tables in stroke_fonts for one model block. gather_char_stroke_data empties the
// tables, reads the font map if a path is set, lists the data files, then walks the block's
// dimensions and gathers character codes per font in a Char_Code_Collection. A dimension goes
// through either the UTF-8 or the ZID path, and both end in the same kind of list. After the walk
// the lists are sorted, made unique and handed to read_stroked_font_data. The order matters: fonts
// of sub-texts are resolved through the map, and the glyph reader looks its file up in the
// listing.
constexpr const char* NO_FONT_NAME = "No Fontname";

// The data files the stroked data folder holds for the four UTF-8 fonts; any other id reads the
// last.
struct Builtin_Font_File {
    int font_id;
    const char* file;
};
// builtin_file_of falls back on the last row, so a new font must go in before the English one.
// Without a map this is also the order in which the files are listed.
constexpr Builtin_Font_File builtin_font_files[] = {{FONT_ID_KOREAN, "font_gulim.txt"},
                                                    {FONT_ID_CHINESE, "font_minglui.txt"},
                                                    {FONT_ID_JAPANESE, "font_mincho.txt"},
                                                    {FONT_ID_ENGLISH, "font_monospace821BT.txt"}};

// No code list grows past this: its count is an int.
constexpr long long MAX_CODES = INT_MAX / 2;

const char* builtin_file_of(int font_id)
{
    for (const Builtin_Font_File& f : builtin_font_files)
        if (f.font_id == font_id) return f.file;
    return builtin_font_files[std::size(builtin_font_files) - 1].file;
}

// A range test, not a list: it relies on English having the lowest and Korean the highest id of
// the four, with nothing else in between.
bool is_special_font(int font_id)
{
    return font_id <= FONT_ID_KOREAN && font_id >= FONT_ID_ENGLISH;
}

// The sub-text's font name ("No Fontname" when empty) joins the unknown names once.
bool note_unknown_name(const GCO_Dim2_Subtext* s, Char_Code_Collection* c)
{
    // The name sits in a fixed-size field that may be filled to the last byte, hence the bounded
    // length.
    std::string name(s->params.font_name, strnlen(s->params.font_name, DIM2_FONT_NAME_SIZE));
    if (name.empty()) name = NO_FONT_NAME;
    for (int k = 0; k < c->nnames; ++k)
        if (name == c->names[k]) return true;
    auto* grown = static_cast<char**>(gco_realloc(c->names, (c->nnames + 1) * sizeof(char*)));
    if (grown == nullptr) return false;
    c->names = grown;
    c->names[c->nnames] = strdup(name.c_str());
    if (c->names[c->nnames] == nullptr) return false;
    // Counted only once the copy exists, so free_char_code_collection and the report never meet an
    // unset slot.
    ++c->nnames;
    return true;
}

// The font id of a sub-text; an unknown font goes to the default font. FONT_ID_NONE when memory
// ran out.
int subtext_font(const GCO_Dim2_Subtext* s, Char_Code_Collection* c, bool* ok)
{
    int id = font_name_to_id(s);
    if (id != FONT_ID_NONE) return id;
    *ok = note_unknown_name(s, c);
    // A failed note travels in *ok alone; the id returned is the default font's either way, so the
    // caller has to test the flag.
    char name[DEFAULT_FONT_NAME_SIZE];
    get_default_font(name, &id);
    return id;
}

// The list of the font, with room for `room` more codes; null when memory runs out.
Font_Char_Codes* codes_of_font(Char_Code_Collection* c, int font_id, long long room)
{
    Font_Char_Codes* list = nullptr;
    for (int k = 0; k < c->nlists && list == nullptr; ++k)
        if (c->lists[k].font_id == font_id) list = &c->lists[k];
    if (list == nullptr) {
        auto* grown = static_cast<Font_Char_Codes*>(
            gco_realloc(c->lists, (c->nlists + 1) * sizeof(Font_Char_Codes)));
        if (grown == nullptr) return nullptr;
        c->lists = grown;
        // The new list is counted while still empty. If its codes cannot be allocated afterwards,
        // it stays behind with a null pointer and count 0, which the cleanup and load_fonts can
        // handle.
        list = &c->lists[c->nlists++];
        *list = Font_Char_Codes{font_id, 0, 0, nullptr};
    }
    if (list->count + room <= list->capacity) return list;
    long long capacity = list->capacity + room;
    if (capacity > MAX_CODES) return nullptr;
    auto* codes =
        static_cast<int*>(gco_realloc(list->codes, static_cast<size_t>(capacity) * sizeof(int)));
    if (codes == nullptr && capacity > 0) return nullptr;
    list->codes = codes;
    list->capacity = static_cast<int>(capacity);
    return list;
}

// Writes without a bounds check: the caller reserved one code per byte, and each step consumes at
// least one byte. The bytes 41 E2 96 A1 (hex) give the two codes 65 and 9633 in a room of 4.
void collect_utf8_codes(const char* bytes, size_t length, Font_Char_Codes* list)
{
    for (size_t i = 0; i < length;) {
        unsigned char first = static_cast<unsigned char>(bytes[i]);
        int code = first;
        if (first <= 127) {
            print_debug_message("INFO : First byte = %d %c - normal ascii char ?\n", first, first);
            ++i;
        } else {
            // The remaining length is passed so that a sequence cut off at the end steps by what
            // is left and the loop ends exactly at length.
            i += static_cast<size_t>(utf8_code_at(bytes + i, length - i, &code));
        }
        list->codes[list->count++] = code;
    }
}

// Adds exactly one code per character, which is the room the caller reserved. Characters without a
// unicode entry are added as the unfilled square, and load_fonts later merges these repeats.
void collect_zid_codes(const int32_t* chars, int nchars, Font_Char_Codes* list)
{
    for (int k = 0; k < nchars; ++k) {
        uint16_t code = 0;
        gco_char_to_unicode(chars[k], &code);
        print_debug_message("INFO : unicode value for gco_char %d is %d (%x)\n", chars[k], code,
                            code);
        list->codes[list->count++] = code;
    }
}

// One sub-text's codes into the list of its font. False when memory ran out.
bool collect_subtext(const GCO_Dim2_Subtext* s, bool utf8, Char_Code_Collection* c)
{
    const GCO_Char_String* string = s->string;
    // A null array or a count of zero or less is taken as an empty text. The sub-text still gets a
    // list for its font, so that font is loaded with at least the unfilled square.
    int nchars = string->gco_chars != nullptr && string->nchars > 0 ? string->nchars : 0;
    const char* bytes = utf8 ? dim2_string_chars(string) : nullptr;
    // At most four bytes are read per counted character, and fewer if a zero byte comes first: a
    // count of 3 allows 12 bytes.
    size_t length = utf8 && nchars > 0 ? strnlen(bytes, 4 * static_cast<size_t>(nchars)) : 0;
    bool ok = true;
    int font_id = subtext_font(s, c, &ok);
    Font_Char_Codes* list =
        codes_of_font(c, font_id, utf8 ? static_cast<long long>(length) : nchars);
    if (!ok || list == nullptr) return false;
    if (utf8)
        collect_utf8_codes(bytes, length, list);
    else
        collect_zid_codes(string->gco_chars, nchars, list);
    return true;
}

// Common walk behind both public collectors. It stops at the first sub-text that runs out of
// memory, but the codes gathered up to then stay in the collection and are still loaded.
int collect_codes(const GCO_Dimension2* d, bool utf8, Char_Code_Collection* c)
{
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        if (b == nullptr) continue;
        print_debug_message("INFO : Processing text[%d]\n", t);
        for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k) {
            const GCO_Dim2_Subtext* s = b->stxt[k];
            // Takes only the sub-texts whose kind matches the mode; in a mixed dimension the
            // others are passed over.
            if (s == nullptr || (s->params.font_id == DIM2_FONT_UTF8) != utf8) continue;
            print_debug_message("INFO :    Processing stxt[%d] of %d\n", k, b->nstxt);
            if (s->string == nullptr) {
                if (utf8) print_debug_message("     : - no text, skipping\n");
                continue;
            }
            if (!collect_subtext(s, utf8, c)) return -1;
        }
    }
    return 0;
}

// One Stroke_Font_File per distinct id of the map, in map order; else the four UTF-8 fonts.
bool list_font_files(const std::string& folder, bool from_map)
{
    const Stroke_Font_Map& map = stroke_fonts.map;
    int room = from_map ? map.count : static_cast<int>(std::size(builtin_font_files));
    auto* files = static_cast<Stroke_Font_File*>(gco_calloc(room, sizeof(Stroke_Font_File)));
    if (files == nullptr) return false;
    // Hooked into the shared tables before it is filled, so that clear_stroke_font_tables frees a
    // partial listing too. The count rises only after a path has been copied.
    stroke_fonts.font_files = files;
    stroke_fonts.nfont_files = 0;
    for (int k = 0; k < room; ++k) {
        int id = from_map ? map.font_id[k] : builtin_font_files[k].font_id;
        bool known = false;
        for (int j = 0; j < stroke_fonts.nfont_files; ++j) known = known || files[j].font_id == id;
        if (known) continue;
        // A map line of two words has no file of its own and gets the built-in file of its target
        // font.
        const char* file =
            from_map && map.font_file[k] != nullptr ? map.font_file[k] : builtin_file_of(id);
        char* path = strdup((folder + file).c_str());
        if (path == nullptr) return false;
        files[stroke_fonts.nfont_files++] = {id, path};
    }
    return true;
}

void report_unknown_names(const Char_Code_Collection& c)
{
    if (c.nnames == 0) return;
    char name[DEFAULT_FONT_NAME_SIZE];
    int id = FONT_ID_NONE;
    // This call can also change state: without a DEFAULT entry in the map it sets the shared
    // default font to English.
    get_default_font(name, &id);
    print_info_message(
        "\nWarning : The following fontnames are unknown to the Quillon stroking system\n");
    print_info_message("INFO : The following fontnames will be mapped to the default font '%s'\n",
                       name);
    print_info_message("INFO :  ==> use a fontname mapping file if you wish to change this\n");
    for (int k = 0; k < c.nnames; ++k) print_info_message("     :  '%s'\n", c.names[k]);
    print_info_message("\n");
}

// Step 6: per code list, the unfilled square added, the list made unique, the glyphs read.
void load_fonts(Char_Code_Collection* c)
{
    for (int k = 0; k < c->nlists; ++k) {
        Font_Char_Codes& list = c->lists[k];
        // The square goes in before the sorting because the glyph reader walks the codes in
        // ascending order and takes the first and last as its bounds. Codes 66, 65, 66 become 65,
        // 66, 9633. It also keeps the list from being empty, which the reader refuses.
        if (add_unfilled_square_code(&list) != 0) continue;
        print_debug_message("INFO : There are %d unicode chars for font %d\n", list.count,
                            list.font_id);
        remove_duplicate_ints(list.codes, &list.count);
        trace_code_list(list.codes, list.count, false);
        // The result is not looked at: a font that cannot be read reports its own error and adds
        // nothing, and the next list is tried all the same.
        read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts);
    }
}

// Step 4: the codes of every model-realm dimension2, in gco id order.
void collect_block_codes(GCO_Block* block, Char_Code_Collection* c)
{
    for (int id = 0; block->gco_data != nullptr && id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr || slot.entity == nullptr ||
            slot.header->entity_type != GCO_DIMENSION2 || slot.header->realm != GCO_REALM_MODEL)
            continue;
        const auto* d = static_cast<const GCO_Dimension2*>(slot.entity);
        print_debug_message("INFO : Getting char stroke data for dim2 id %d, type = %d\n", id,
                            d->dim_type);
        // One special sub-text switches the whole dimension to the UTF-8 path.
        bool utf8 = has_special_font_text(d);
        int result = utf8 ? collect_utf8_text_codes(d, c) : collect_gco_text_codes(d, c);
        // Running out of memory ends only this dimension; the walk goes on with the next slot.
        if (result != 0)
            print_error_message("ERROR: Out of memory collecting the characters of dim2 id %d\n",
                                id);
    }
}

} // namespace

bool has_special_font_text(const GCO_Dimension2* d)
{
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        for (int k = 0; b != nullptr && b->stxt != nullptr && k < b->nstxt; ++k)
            if (b->stxt[k] != nullptr && is_special_font(b->stxt[k]->params.font_id)) return true;
    }
    return false;
}

int collect_utf8_text_codes(const GCO_Dimension2* d, Char_Code_Collection* collection)
{
    return collect_codes(d, true, collection);
}

int collect_gco_text_codes(const GCO_Dimension2* d, Char_Code_Collection* collection)
{
    return collect_codes(d, false, collection);
}

void free_char_code_collection(Char_Code_Collection* collection)
{
    for (int k = 0; k < collection->nlists; ++k) std::free(collection->lists[k].codes);
    for (int k = 0; k < collection->nnames; ++k) std::free(collection->names[k]);
    std::free(collection->lists);
    std::free(collection->names);
    *collection = Char_Code_Collection{};
}

// Grows by a single entry and only when the list is full. On -1 the list's count and capacity are
// unchanged. A square that is already present is added again, so the caller has to remove
// duplicates afterwards.
int add_unfilled_square_code(Font_Char_Codes* codes)
{
    if (codes->count >= codes->capacity) {
        auto* grown = static_cast<int*>(
            gco_realloc(codes->codes, (static_cast<size_t>(codes->capacity) + 1) * sizeof(int)));
        if (grown == nullptr) return -1;
        codes->codes = grown;
        ++codes->capacity;
    }
    codes->codes[codes->count++] = UNICODE_UNFILLED_SQUARE;
    return 0;
}

// Returns 0 whatever happens; failures show only on the error channel. A null block still resets
// the tables and lists the font files, but loads no glyphs.
int gather_char_stroke_data(GCO_Block* block)
{
    // Must come first, because read_font_map_file overwrites the map without freeing it. The map
    // path itself survives the clearing.
    clear_stroke_font_tables();
    std::string folder = stroked_data_folder();
    bool from_map = stroke_fonts.map_path != nullptr &&
                    read_font_map_file(stroke_fonts.map_path, &stroke_fonts.map,
                                       &stroke_fonts.default_font_id) == 0;
    // A failed listing does not stop the load: fonts listed before the failure can still be read,
    // and the others are reported when their file is looked up.
    if (!list_font_files(folder, from_map))
        print_error_message("ERROR: Out of memory listing the stroked font files\n");
    // read_font_map_file sets a default id before it can fail, so the id is still unset here only
    // when no map path was given.
    if (stroke_fonts.default_font_id == FONT_ID_NONE)
        stroke_fonts.default_font_id =
            stroke_fonts.map.count == 0 ? FONT_ID_BUILTIN : FONT_ID_ENGLISH;
    Char_Code_Collection codes{};
    if (block != nullptr) collect_block_codes(block, &codes);
    report_unknown_names(codes);
    load_fonts(&codes);
    free_char_code_collection(&codes);
    return 0;
}
