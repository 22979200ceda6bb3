// A writer session for the dimension2 note tests: dimension2 slots with texts, and note
// services that record each note's lines and origin (a note is an empty assorted parts object,
// so that colours, names and view dependency can be looked at).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/text/dimension_note_steps.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace dim2_notes_test {

using writer_test::has;
using writer_test::occurrences;

// One accepted note as fake_create_note received it. The codes and spacing are filled only while a
// sub-text is watched; otherwise they stay empty and 0, and the note measures as 0 wide.
struct Made_Note {
    std::vector<std::string> lines;
    double origin[3] = {0, 0, 0};
    tag_t tag = NULL_TAG;
    std::vector<int> codes; // the calibration sub-text's string when it was made
    double spacing = 0;
};

// Counts and notes of one test, replaced as a whole in SetUp. A refused note raises attempts but
// is not stored, so with refuse_note 1 the second attempt becomes notes[0].
struct Note_Fakes {
    std::vector<Made_Note> notes;
    int refuse_note = 0; // the number (from 1) of the note NX refuses; 0 none
    int attempts = 0;
    int preprocess_calls = 0, dimension_prefs_calls = 0, text_prefs_calls = 0;
    int tolerance_type = -1;                   // what the text preferences were last set with
    // Borrowed, not owned: the sub-text must stay alive for as long as notes are created with this
    // set.
    const GCO_Dim2_Subtext* watched = nullptr; // the sub-text the calibration rewrites
};

// The services are plain functions and captureless lambdas, so what they record has to live in a
// global.
inline Note_Fakes note_fakes;

inline tag_t empty_drafting_object()
{
    return writer_test::empty_assorted_dimension();
}

inline int fake_create_note(int n, char* lines[], const double origin[3], int, tag_t* note)
{
    *note = NULL_TAG;
    // The count is raised before the comparison, so attempts run from 1 and a refuse_note of 0
    // matches none. On refusal the caller's tag has already been set to NULL_TAG.
    if (++note_fakes.attempts == note_fakes.refuse_note) return 1;
    Made_Note m;
    for (int i = 0; i < n; ++i) m.lines.emplace_back(lines[i]);
    for (int k = 0; k < 3; ++k) m.origin[k] = origin[k];
    if (const GCO_Dim2_Subtext* st = note_fakes.watched) {
        // The codes are copied now, because the sub-text may hold another string by the time the
        // note is measured.
        for (int c = 0; c < st->string->nchars; ++c) m.codes.push_back(st->string->gco_chars[c]);
        m.spacing = st->params.inter_char_spacing;
    }
    m.tag = *note = empty_drafting_object();
    note_fakes.notes.push_back(m);
    return 0;
}

// Our stand-in font for the calibration: a character's width and its gap per unit of spacing.
constexpr double FONT_GAP = 0.1;
inline double glyph_width(int code)
{
    // The remainder gives seven widths from 0.5 to 0.8: 'A' is 65, 65 % 7 is 2, so it is 0.6 wide;
    // 'B' is 0.65.
    return 0.5 + (code % 7) * 0.05;
}

// The pointer goes into the notes vector, so it is good only until the next note is stored or the
// list is cleared.
inline const Made_Note* note_of(tag_t tag)
{
    for (const Made_Note& m : note_fakes.notes)
        if (m.tag == tag) return &m;
    return nullptr;
}

inline int fake_note_text(tag_t note, double, char text[NX_ANN_TEXT_BUFSIZE], double* length)
{
    // An unknown note is an error here, while fake_text_width answers 0 for it and leaves the
    // width as it was. The length handed back is the number of watched codes, not the length of
    // the text.
    const Made_Note* m = note_of(note);
    if (m == nullptr) return -1;
    std::snprintf(text, NX_ANN_TEXT_BUFSIZE, "%s", m->lines.empty() ? "" : m->lines[0].c_str());
    *length = static_cast<double>(m->codes.size());
    return 0;
}

inline int fake_text_width(tag_t note, double* width)
{
    const Made_Note* m = note_of(note);
    if (m == nullptr) return 0;
    double w = 0;
    // Each character brings its gap, and the last gap is taken off again below. 'A' and 'B' at
    // spacing 1 give 0.6 + 0.1 + 0.65 + 0.1 - 0.1 = 1.35.
    for (int c : m->codes) w += glyph_width(c) + FONT_GAP * m->spacing;
    *width = w - FONT_GAP * m->spacing;
    return 0;
}

inline Dim2_Note_Services fake_services()
{
    // Starting from the defaults keeps a working service in every place that is not replaced
    // below.
    Dim2_Note_Services s = default_dim2_note_services();
    s.preprocess = [](GCO_Dimension2*) {
        ++note_fakes.preprocess_calls;
        return 1;
    };
    s.dimension_prefs = [](GCO_Data*, int, int, int, int, int, GCO_Dimension2*) {
        ++note_fakes.dimension_prefs_calls;
        return 0;
    };
    s.text_prefs = [](const Gco_char_block2*, int, int, int, int tolerance_type) {
        ++note_fakes.text_prefs_calls;
        note_fakes.tolerance_type = tolerance_type;
        return 0;
    };
    s.param_codes = [](const GCO_Dim2_Subtext*, int, char* codes) { codes[0] = '\0'; };
    s.map_char = [](int code, char* text) {
        // A code becomes the character of the same number, so the tests can compare note lines
        // with the letters they put in.
        text[0] = static_cast<char>(code);
        text[1] = '\0';
        return 0;
    };
    s.create_note = fake_create_note;
    s.note_text = fake_note_text;
    s.text_width = fake_text_width;
    return s;
}

class Dim2_Notes_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        note_fakes = Note_Fakes{};
        dim2_note_services = fake_services();
        reset_dim2_notes();
    }
    void TearDown() override
    {
        // The services are global, so the fakes must be taken out again or later tests in the same
        // program would write through them. Clearing the faults keeps an injected one that was not
        // used up from hitting the next test.
        dim2_note_services = default_dim2_note_services();
        reset_dim2_notes();
        nx_clear_faults();
        Writer_Test::TearDown();
    }

    // A dimension2 slot of the kind in the realm.
    int dimension(char realm = GCO_REALM_DRAWING, int kind = DIM2_TEXT)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = realm;
        return id;
    }
    // The cast is unchecked, so the id must be that of a dimension2 slot, such as one from
    // dimension().
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }
    Gco_char_block2* text(int id, double x, double y, double z = 0)
    {
        return quillon_test::add_block(record(id), x, y, z);
    }
    static GCO_Dim2_Subtext* sub(Gco_char_block2* t, std::initializer_list<int32_t> codes,
                                 int nline = 1)
    {
        // The empty lines expected in the position cases fit a line pitch of 3.5, which equals
        // this height at line spacing 1.0.
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(t, codes);
        s->nline = nline;
        s->params.height = 3.5;
        s->params.width = 3.5;
        s->params.line_spacing = 1.0;
        return s;
    }
    static GCO_Text_Frame* frame(int type)
    {
        GCO_Text_Frame* f = quillon_test::zeroed_array<GCO_Text_Frame>();
        f->type = type;
        return f;
    }
    static GCO_Text_Score* score(int type)
    {
        GCO_Text_Score* s = quillon_test::zeroed_array<GCO_Text_Score>();
        s->type = type;
        return s;
    }
    int write(int id, int drawing = -1, tag_t* tag = nullptr)
    {
        tag_t made = NULL_TAG;
        return wr_dim2_note_ug(slots(), block_.num_ents, id, drawing, tag != nullptr ? tag : &made);
    }
    // Joins the lines with bars, so an empty line shows as two bars side by side: "A", "" and "B"
    // give "A||B".
    static std::string joined(const Made_Note& n)
    {
        std::string s;
        for (size_t i = 0; i < n.lines.size(); ++i) s += (i ? "|" : "") + n.lines[i];
        return s;
    }
};

} // namespace dim2_notes_test
