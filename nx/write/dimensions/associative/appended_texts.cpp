// Appended texts placed as NX places them: prefixes and suffixes that stand above or below the
// value become above and below texts, and the sub-texts of a multi-line appended text that
// share a baseline share its line number.
#include <algorithm>
#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/dimensions/text_preparation.h"
#include "runtime/messages.h"

namespace {

// Sub-texts closer than this across the text direction are on one baseline.
constexpr double BASELINE_TOL = 0.001;

bool is_appended(int type)
{
    return type >= TEXT_KIND_PREFIX && type <= TEXT_KIND_AFTER;
}

// The distance across the text direction (in y for horizontal text, in x for vertical).
double across(const Vec2& a, const Vec2& b, Dim2_Text_Direction direction)
{
    return direction == Dim2_Text_Direction::horizontal ? a.y - b.y : a.x - b.x;
}

// The first value text with a sub-text: its first sub-text, or null.
const GCO_Dim2_Subtext* main_subtext(const GCO_Dimension2* d)
{
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || t->text_type != TEXT_KIND_VALUE) continue;
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        if (s == nullptr) continue;
        print_debug_message("<INFO> - main_txt_xycoord (text[%d]) = (%f,%f), width = %f, "
                            "height = %f\n",
                            i, s->origin.x, s->origin.y, s->params.width, s->params.height);
        return s;
    }
    return nullptr;
}

// Prefixes and befores more than the main text's height off its line become above texts,
// suffixes and afters below texts.
void retype_off_line(GCO_Dimension2* d, const GCO_Dim2_Subtext* main, Dim2_Text_Direction dir)
{
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || t->nlines < 1) continue;
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        if (s == nullptr ||
            !(std::fabs(across(s->origin, main->origin, dir)) > main->params.height))
            continue;
        if (t->text_type == TEXT_KIND_PREFIX || t->text_type == TEXT_KIND_BEFORE) {
            t->text_type = TEXT_KIND_ABOVE;
            print_debug_message("<INFO> - Prefix to Above Text mod\n");
        } else if (t->text_type == TEXT_KIND_SUFFIX || t->text_type == TEXT_KIND_AFTER) {
            t->text_type = TEXT_KIND_BELOW;
            print_debug_message(dir == Dim2_Text_Direction::horizontal
                                    ? "<INFO> - Suffix to Below Text mod\n"
                                    : "<INFO> - Suffix to Below text mod\n");
        }
    }
}

// Lines that run back against the reading order are left to NX: a warning to check them.
void warn_of_reversed_lines(const Gco_char_block2* t, Dim2_Text_Direction dir)
{
    const GCO_Dim2_Subtext* previous = nullptr;
    for (int k = 0; k < t->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, k);
        if (s == nullptr) continue;
        if (previous != nullptr && across(s->origin, previous->origin, dir) < 0)
            print_warn_message("<DIM_INFO> - Warning - multi-line appended text - check in UG\n");
        previous = s;
    }
}

// Sub-texts numbered beyond the running line take the next line when they leave the previous
// one's baseline, else the running one; true when a line number was merged so.
bool renumber_lines(Gco_char_block2* t, Dim2_Text_Direction dir)
{
    const GCO_Dim2_Subtext* previous = nullptr;
    int line = 1;
    bool changed = false;
    for (int k = 0; k < t->nstxt; ++k) {
        GCO_Dim2_Subtext* s = dim2_subtext_of(t, k);
        if (s == nullptr) continue;
        if (previous != nullptr && s->nline > line) {
            if (std::fabs(across(s->origin, previous->origin, dir)) > BASELINE_TOL) {
                s->nline = ++line;
            } else {
                s->nline = line;
                changed = true;
            }
        }
        previous = s;
    }
    if (!changed) return false;
    int last = 0;
    for (int k = 0; k < t->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, k);
        if (s != nullptr) last = std::max(last, s->nline);
    }
    print_debug_message("<DIAGS> - Text type '%d' - nlines changed from %d to %d\n", t->text_type,
                        t->nlines, last);
    t->nlines = last;
    return true;
}

} // namespace

int adjust_appended_dim2_texts(GCO_Dimension2* d)
{
    Dim2_Text_Direction dir = Dim2_Text_Direction::inclined;
    double angle = 0;
    if (d == nullptr || !dim2_text_direction(d, &dir, &angle) ||
        dir == Dim2_Text_Direction::inclined)
        return 0;
    const GCO_Dim2_Subtext* main = main_subtext(d);
    if (main != nullptr) retype_off_line(d, main, dir);
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t != nullptr && is_appended(t->text_type) && t->nlines > 1 && t->nstxt > 1)
            warn_of_reversed_lines(t, dir);
    }
    bool changed = false;
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t != nullptr && is_appended(t->text_type) && t->nlines >= 2 && t->nstxt >= 2 &&
            renumber_lines(t, dir))
            changed = true;
    }
    return changed ? 1 : 0;
}
