#include "nx/write/dimensions/char_spacing.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "runtime/messages.h"
#include "nx/write/text/abc_font_widths.h"

namespace {

// The KW_UG_STEP_GAP_FIX value of mode C.
constexpr const char* STEP_GAP_FIX_STEP = "STEP";

// Gap sums at or below this hold no gaps to scale.
constexpr double GAP_SUM_MIN = 0.001;
// A sum of widths and gaps this small is one of characters without width.
constexpr double WIDTH_SUM_ZERO = 1e-12;
// Mode A's spacing unit, and the gap factor it takes when there are no gaps above 1.
constexpr double MODE_A_SPACING_UNIT = 1.333;
constexpr double MODE_A_GAPLESS_FACTOR = 0.1;
// Modes B and C: spacing 1 + f x STEP_SPACING_PER_FACTOR; B's factor is (s - 1) x its inverse.
constexpr double STEP_SPACING_PER_FACTOR = 0.1;
constexpr double STEP_FACTOR_PER_SPACING = 10.0;
// The largest gap factor a lone text's gaps are stretched to before its width grows instead.
constexpr double GAP_FACTOR_MAX = 2.5;
// Spacings within this ratio of the reference's (exclusive) are taken as the same.
constexpr double SNAP_RATIO_LOW = 0.98;
constexpr double SNAP_RATIO_HIGH = 1.05;

// num / den, or 1 when den is (near) zero or the quotient is no number: characters of no width
// give sums of 0, and a factor of infinity or NaN would be written into the record.
double factor(double num, double den)
{
    if (std::fabs(den) < WIDTH_SUM_ZERO) return 1.0;
    const double q = num / den;
    return std::isfinite(q) ? q : 1.0;
}

// One sub-text to fit and its new values.
struct Planned {
    GCO_Dim2_Subtext* sub;
    int text;
    int index;
    double width;
    double spacing;
};

struct Fit_State {
    Fit_State(const Char_Width_Source& s, Char_Fit_Mode m, int n) : source(s), mode(m), ntext(n) {}
    const Char_Width_Source& source;
    Char_Fit_Mode mode;
    int ntext;
    Abc_Font_Table table{};
    bool loaded = false;
    std::string font;   // the font of the table loaded
    int reference = -1; // into the plan
};

// The sub-text's font name (at most DIM2_FONT_NAME_SIZE characters, not always NUL-ended).
std::string font_of(const GCO_Dim2_Subtext& sub)
{
    const char* name = sub.params.font_name;
    return std::string(name, strnlen(name, DIM2_FONT_NAME_SIZE));
}

bool ensure_table(Fit_State& st, const GCO_Dim2_Subtext& sub)
{
    const std::string font = font_of(sub);
    if (st.loaded && !font.empty() && font == st.font) return true;
    if (st.source.load == nullptr || !st.source.load(font.c_str(), &st.table)) {
        print_error_message("Error - unable to load the character widths of font '%s' - "
                            "dimension text spacing not fitted\n",
                            font.c_str());
        return false;
    }
    st.loaded = true;
    st.font = font;
    return true;
}

// Wc and Wg: the characters' widths and gaps, the last one's trailing part and gap taken off.
void sum_widths(const Fit_State& st, const GCO_Char_String& s, double w, double* wc, double* wg)
{
    double advance = 0.0, gap_step = 0.0, gap = 0.0;
    *wc = 0.0;
    *wg = 0.0;
    for (int k = 0; k < s.nchars; ++k) {
        get_abc_char_widths(zid_char_code(s.gco_chars[k]), &st.table, w, &advance, &gap_step, &gap);
        *wc += advance;
        *wg += gap_step;
    }
    if (s.nchars > 0) {
        *wc -= gap;
        *wg -= gap_step;
    }
}

// The gap factor f by the mode (C also scales w and the sums so that they fill W).
double gap_factor(Char_Fit_Mode mode, double target, double s, double* w, double* wc, double* wg)
{
    if (mode == Char_Fit_Mode::b) return (s - 1.0) * STEP_FACTOR_PER_SPACING;
    if (mode == Char_Fit_Mode::c) {
        const double k = factor(target, *wg + *wc);
        *w *= k;
        *wg *= k;
        *wc *= k;
        return k;
    }
    if (*wg > GAP_SUM_MIN) return s / MODE_A_SPACING_UNIT * *w / *wg;
    return s > 1.0 ? s - 1.0 : MODE_A_GAPLESS_FACTOR;
}

// A text wider than its characters: its gaps take the rest, a lone text's only up to
// GAP_FACTOR_MAX, beyond which its width grows; the width factor q is returned, f updated.
double widen_gaps(double target, double wc, double wg, int ntext, double* f)
{
    const double e = wg > GAP_SUM_MIN ? (target - wc) / wg : 1.0;
    if (ntext >= 2) {
        *f *= e;
        return 1.0;
    }
    if (*f <= 1.0) return factor(target, wc + wg);
    if (*f * e < GAP_FACTOR_MAX || e <= 1.0) {
        *f *= e;
        return 1.0;
    }
    if (*f < GAP_FACTOR_MAX) {
        const double q = factor(target, wc + wg * GAP_FACTOR_MAX / *f);
        *f = GAP_FACTOR_MAX;
        return q;
    }
    return factor(target, wc + wg);
}

// The new width and spacing of one sub-text, appended to the plan; a sub-text narrower than
// its characters closes its gaps first. false when its table cannot be had.
bool fit_subtext(Fit_State& st, std::vector<Planned>& plan, Planned p)
{
    const GCO_Char_String& s = *p.sub->string;
    const int n = s.nchars;
    double w = p.sub->params.width;
    const double sp = p.sub->params.inter_char_spacing;
    const double target = n * w + (n - 1) * w * (sp - 1.0);
    if (!ensure_table(st, *p.sub)) return false;
    double wc = 0.0, wg = 0.0;
    sum_widths(st, s, w, &wc, &wg);
    double f = gap_factor(st.mode, target, sp, &w, &wc, &wg);
    double q = 1.0;
    if (n != 1) {
        if (st.reference < 0 && n > 1) st.reference = static_cast<int>(plan.size());
        if (target > wc) {
            q = widen_gaps(target, wc, wg, st.ntext, &f);
        } else {
            double e = 1.0;
            if (f > 1.0) {
                e = 1.0 / f;
                f = 1.0;
            }
            q = factor(target, wc + wg * e);
        }
    }
    p.spacing =
        st.mode == Char_Fit_Mode::a ? f * MODE_A_SPACING_UNIT : 1.0 + f * STEP_SPACING_PER_FACTOR;
    const int r = st.reference;
    if (r >= 0 && r < static_cast<int>(plan.size()) && plan[r].text != p.text &&
        plan[r].index != p.index && plan[r].spacing > 0.0) {
        const double ratio = p.spacing / plan[r].spacing;
        if (ratio > SNAP_RATIO_LOW && ratio < SNAP_RATIO_HIGH) p.spacing = plan[r].spacing;
    }
    p.width = w * q;
    plan.push_back(p);
    return true;
}

GCO_Dim2_Subtext* subtext_at(const GCO_Dimension2& d, int i, int j)
{
    const Gco_char_block2* t = d.text[i];
    if (t == nullptr || t->stxt == nullptr || j >= t->nstxt) return nullptr;
    return t->stxt[j];
}

int text_count(const GCO_Dimension2& d)
{
    return d.text != nullptr && d.ntext > 0 ? d.ntext : 0;
}

int subtext_count(const GCO_Dimension2& d, int i)
{
    const Gco_char_block2* t = d.text[i];
    return t != nullptr && t->stxt != nullptr && t->nstxt > 0 ? t->nstxt : 0;
}

// The sub-texts to fit, in text and sub-text order; false (reported) for a record whose
// strings or values cannot be fitted.
bool collect_subtexts(const GCO_Dimension2& d, std::vector<Planned>* out)
{
    for (int i = 0; i < text_count(d); ++i)
        for (int j = 0; j < subtext_count(d, i); ++j) {
            GCO_Dim2_Subtext* sub = subtext_at(d, i, j);
            if (sub == nullptr || sub->string == nullptr) continue;
            if (sub->params.font_id == DIM2_FONT_UTF8) continue;
            const GCO_Char_String& s = *sub->string;
            const bool bad_string = s.nchars < 0 || (s.nchars > 0 && s.gco_chars == nullptr);
            if (bad_string || !std::isfinite(sub->params.width) ||
                !std::isfinite(sub->params.inter_char_spacing)) {
                print_error_message("Error - dimension text %d sub-text %d cannot be fitted "
                                    "(%d characters, width %g, spacing %g)\n",
                                    i, j, s.nchars, sub->params.width,
                                    sub->params.inter_char_spacing);
                return false;
            }
            out->push_back(Planned{sub, i, j, 0.0, 0.0});
        }
    return true;
}

// The new values written, once every sub-text has its fit; the first sub-text of the first text
// takes the reference's spacing.
void apply_plan(GCO_Dimension2& d, const std::vector<Planned>& plan, int reference)
{
    for (const Planned& p : plan) {
        p.sub->params.width = p.width;
        p.sub->params.inter_char_spacing = p.spacing;
    }
    if (reference < 0) return;
    const Planned& r = plan[reference];
    if (r.text == 0 && r.index == 0) return;
    GCO_Dim2_Subtext* first = subtext_count(d, 0) > 0 ? subtext_at(d, 0, 0) : nullptr;
    if (first != nullptr) first->params.inter_char_spacing = r.spacing;
}

bool plan_is_finite(const std::vector<Planned>& plan)
{
    for (const Planned& p : plan)
        if (!std::isfinite(p.width) || !std::isfinite(p.spacing)) {
            print_error_message("Error - dimension text %d sub-text %d cannot be fitted (width "
                                "%g, spacing %g)\n",
                                p.text, p.index, p.width, p.spacing);
            return false;
        }
    return true;
}

bool load_abc_font(const char* font_name, Abc_Font_Table* table)
{
    read_abc_font_file(font_name, table);
    return true;
}

} // namespace

Char_Fit_Mode char_fit_mode(const Nx_Env_Text& step_gap_fix)
{
    if (!step_gap_fix.set) return Char_Fit_Mode::a;
    return step_gap_fix.value == STEP_GAP_FIX_STEP ? Char_Fit_Mode::c : Char_Fit_Mode::b;
}

int fit_dim2_char_spacing(GCO_Dimension2* dimension, const Char_Width_Source& source,
                          Char_Fit_Mode mode)
{
    if (dimension == nullptr) {
        print_error_message("Error - no dimension record to fit the text spacing of\n");
        return -1;
    }
    std::vector<Planned> todo;
    if (!collect_subtexts(*dimension, &todo)) return -1;
    if (todo.empty()) return 0;
    // Every value is worked out before any is written, so that a font whose widths cannot be
    // had leaves the record as it was.
    Fit_State st(source, mode, dimension->ntext);
    std::vector<Planned> plan;
    plan.reserve(todo.size());
    for (const Planned& p : todo)
        if (!fit_subtext(st, plan, p)) return -1;
    if (!plan_is_finite(plan)) return -1;
    apply_plan(*dimension, plan, st.reference);
    return 0;
}

int fit_dim2_char_spacing(GCO_Dimension2* dimension)
{
    return fit_dim2_char_spacing(dimension, Char_Width_Source{load_abc_font},
                                 char_fit_mode(nx_write_environment.step_gap_fix));
}
