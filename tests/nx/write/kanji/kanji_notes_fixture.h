// A writer session for the Kanji and Chinese note tests: dimension2 slots whose sub-texts name
// their fonts, and what the stand-in made of them read back (lines, origin, plane, font, size),
// the preferences and text mode left behind and the coordinate systems the part holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/kanji/kanji_notes.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace kanji_notes_test {

using writer_test::has;
using writer_test::occurrences;

// What a note was made of.
struct Note {
    tag_t tag = NULL_TAG;
    std::vector<std::string> lines;
    double origin[3] = {0, 0, 0};
    double matrix[9] = {0};
    int mode = -1, font = 0;
    double size = 0, aspect = 0, angle = 0;
    std::string name;
};

inline Note read_note(tag_t tag)
{
    Note n;
    n.tag = tag;
    Nx_Note_Data data;
    EXPECT_EQ(nx_ask_note_data(tag, &data), 0);
    for (int i = 0; i < data.line_count; ++i) n.lines.emplace_back(data.lines[i]);
    for (int k = 0; k < 3; ++k) n.origin[k] = data.origin[k];
    n.mode = data.text_mode;
    nx_free_note_data(&data);
    tag_t drawing = NULL_TAG;
    double plane[3];
    nx_ask_drafting_plane(tag, &drawing, n.matrix, plane);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(tag, &count, &info) == 0 && count == 1) {
        n.font = info->text_font;
        n.size = info->size;
        n.aspect = info->aspect_ratio;
        n.angle = 0;
    }
    UF_DRF_free_text(count, &info);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(tag, name);
    n.name = name;
    return n;
}

// UTF-8 of one code unit of the Basic Multilingual Plane.
inline std::string u8(unsigned u)
{
    std::string s;
    if (u < 0x80) return std::string(1, static_cast<char>(u));
    if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (u & 0x3F));
    return s;
}

inline std::string repeated(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class Kanji_Notes_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        UF_CSYS_ask_wcs(&wcs_);
        kept_font_ = preferences().first[NX_NOTE_FONT_INTEGER];
    }
    void TearDown() override
    {
        nx_clear_faults();
        nx_refuse_font(nullptr);
        unsetenv("KWL_NEWLINE_CHK_USE_FONT_HT");
        Writer_Test::TearDown();
    }

    int dimension(char realm = GCO_REALM_MODEL)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_TEXT;
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = realm;
        return id;
    }
    int drawing(double x, double y)
    {
        return add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "S", 1, 1.0, x, y, 420.0, 297.0,
                                               1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    }
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }
    Gco_char_block2* text(int id, double x, double y, double z = 0)
    {
        Gco_char_block2* t = quillon_test::add_block(record(id), x, y, z);
        t->params.justification = 'l';
        t->params.vjustification = 'b';
        return t;
    }
    // A sub-text in the font of the name and number with these characters, height 2, width 1.5,
    // line spacing 1.5, spacing 1.25, relative at (x, y).
    static GCO_Dim2_Subtext* sub(Gco_char_block2* t, const char* font,
                                 const std::vector<int>& chars, double x = 0, double y = 0,
                                 int font_id = 0)
    {
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(t, {});
        std::free(s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(chars.size());
        s->string->gco_chars = quillon_test::zeroed_array<int32_t>(chars.size() + 1);
        std::copy(chars.begin(), chars.end(), s->string->gco_chars);
        std::snprintf(s->params.font_name, sizeof s->params.font_name, "%s", font);
        s->params.font_id = font_id;
        s->nline = 1;
        s->origin = {x, y};
        s->params.height = 2;
        s->params.width = 1.5;
        s->params.line_spacing = 1.5;
        s->params.inter_char_spacing = 1.25;
        return s;
    }
    // n Shift-JIS pairs of the two bytes.
    static std::vector<int> pairs(int first, int second, int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.insert(v.end(), {first, second});
        return v;
    }

    // Every note of the part, in the order made.
    std::vector<Note> notes()
    {
        std::vector<Note> out;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o) == 0 &&
               o != NULL_TAG) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
            if (subtype == UF_draft_note_subtype) out.push_back(read_note(o));
        }
        return out;
    }
    int csys_count()
    {
        int n = 0;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_coordinate_system_type, &o) == 0 &&
               o != NULL_TAG)
            ++n;
        return n;
    }
    // The part's position of a font, 0 when it has none.
    int font_position(const char* name)
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &table);
        int count = 0;
        UF_UGFONT_ask_number_of_fonts(table, &count);
        for (int i = 1; i <= count; ++i) {
            char* f = nullptr;
            UF_UGFONT_ask_font_name(table, i, &f);
            const bool same = f != nullptr && std::strcmp(f, name) == 0;
            UF_free(f);
            if (same) return i;
        }
        return 0;
    }
    static std::pair<std::vector<int>, std::vector<double>> preferences()
    {
        std::vector<int> i(NX_DRF_INTEGER_PREFERENCES);
        std::vector<double> r(NX_DRF_REAL_PREFERENCES);
        char a[NX_DRF_SYMBOL_BUFSIZE], b[NX_DRF_SYMBOL_BUFSIZE];
        UF_DRF_ask_preferences(i.data(), r.data(), a, b);
        return {i, r};
    }
    // What every path leaves as it found it: locale mode, the font preference, the WCS, no
    // coordinate system of its own.
    void expect_restored(int csys_before)
    {
        EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_LOCALE);
        EXPECT_EQ(preferences().first[NX_NOTE_FONT_INTEGER], kept_font_);
        tag_t wcs = NULL_TAG;
        UF_CSYS_ask_wcs(&wcs);
        EXPECT_EQ(wcs, wcs_);
        EXPECT_EQ(csys_count(), csys_before);
    }

    tag_t wcs_ = NULL_TAG;
    int kept_font_ = 0;
};

} // namespace kanji_notes_test
