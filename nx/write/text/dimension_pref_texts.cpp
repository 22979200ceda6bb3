// The texts of a dimension2 set the four text kinds: each kind once, by the first text that
// reaches it; the main text (whose orientation and justification the dimension takes) is
// chosen on the way.
#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

enum Kind_Slot { KIND_DIMENSION, KIND_TOLERANCE, KIND_APPENDED, KIND_AID, KIND_COUNT };
constexpr Drf_Text_Kind KIND_BASES[KIND_COUNT] = {DRF_DIMENSION_TEXT, DRF_TOLERANCE_TEXT,
                                                  DRF_APPENDED_TEXT, DRF_AID_TEXT};

struct Text_Pass {
    Dim2_Pref_State& s;
    bool set[KIND_COUNT] = {};
    int aid_result = 0;
    const Gco_char_block2* main = nullptr;
    const Gco_char_block2* fallback = nullptr;
    bool simple_seen = false;
};

// Sets the kind from the text unless a text already did; its result, or 0 when already set.
int set_kind(Text_Pass& p, Kind_Slot k, const Gco_char_block2* t)
{
    if (p.set[k]) return 0;
    p.set[k] = true;
    return change_drafting_text2_ug(t, KIND_BASES[k].integer_base, KIND_BASES[k].real_base,
                                    NX_COLOUR_KIND_RGB, p.s.tolerance_type);
}

void simple_text(Text_Pass& p, const Gco_char_block2* t, bool first_text)
{
    if (p.simple_seen) return;
    p.simple_seen = true;
    p.main = t;
    set_kind(p, KIND_AID, t);
    if (!first_text) set_kind(p, KIND_APPENDED, t);
    if (p.s.d->dim_type == DIM2_GDT) p.s.gdt = t;
}

// A value text becomes the main text only when its drafting-aid kind came out whole; otherwise
// it stays the fallback, the last such text winning.
void value_text(Text_Pass& p, const Gco_char_block2* t)
{
    if (p.main != nullptr) return;
    set_kind(p, KIND_DIMENSION, t);
    if (!p.set[KIND_AID]) p.aid_result = set_kind(p, KIND_AID, t);
    if (p.aid_result == 0) {
        p.main = t;
        return;
    }
    p.fallback = t;
    print_debug_message(" non zero retcode (%d) from 'change_drafting_text2_ug'\n", p.aid_result);
}

void classify(Text_Pass& p, const Gco_char_block2* t, bool first_text)
{
    switch (t->text_type) {
    case TEXT_KIND_SIMPLE: simple_text(p, t, first_text); break;
    case TEXT_KIND_VALUE:
    case DIM2_TEXT_FAKE: value_text(p, t); break;
    case TEXT_KIND_UPPER_TOL:
    case TEXT_KIND_LOWER_TOL: set_kind(p, KIND_TOLERANCE, t); break;
    default: set_kind(p, KIND_APPENDED, t); break;
    }
}

} // namespace

void set_dim2_text_kinds(Dim2_Pref_State& s)
{
    s.mark = dim2_text_direction(s.d);
    Text_Pass p{s};
    for (int i = 0; i < s.d->ntext && s.d->text != nullptr; ++i) {
        const Gco_char_block2* t = s.d->text[i];
        if (t != nullptr) classify(p, t, i == 0);
    }
    s.main = p.main != nullptr ? p.main : p.fallback;
}

// Without texts the direction stays along x, so that a leader is still judged by the first
// symbol's position.
char dim2_text_direction(const GCO_Dimension2* d)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr)
        return DIM2_DIRECTION_X_AXIS;
    switch (dim2_direction_of_angle(d->text[0]->params.base_angle)) {
    case Dim2_Text_Direction::horizontal: return DIM2_DIRECTION_X_AXIS;
    case Dim2_Text_Direction::vertical: return DIM2_DIRECTION_Y_AXIS;
    case Dim2_Text_Direction::inclined: break;
    }
    return DIM2_DIRECTION_OTHER;
}
