// Treats its input as the description of a small dimension2 (texts, sub-texts with their frames,
// line spacing and characters in either string form, graphics with symbol lists, termination
// symbols) and of the extent attributes of its gco slot, as a neutral file may carry them; runs
// the consistency check's text, leader and symbol steps on a copy, the whole preprocessing (line
// states, text splitting, the consistency check with its placement and frame steps) and strokes
// the dimension: the layout, frames, fitting and surface finish drawing meet hostile records
// here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/stroking/dim_stroking.h"
#include "addin/pmi/checks/leader_checks.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/postprocess/pmi_postprocess.h"
#include "addin/pmi/stroking/sfinish_stroking.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/checks/text_checks.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"

namespace {

// These limits size the calloc'd pointer arrays below, and each count is drawn with below(limit +
// 1), so a full count just fits. Raising a count's range without its array would write past the
// end.
constexpr int kMaxTexts = 3;
constexpr int kMaxSubtexts = 5;
constexpr int kMaxChars = 12;
constexpr int kMaxGraphics = 5;
constexpr int kMaxSymbols = 3;
// The tables here are indexed with literal sizes, below(8) or below(6), so adding or removing an
// entry means changing the matching draw too.
constexpr int kFrameTypes[] = {-1, 0, 12, 20, 7, 3, 13, 15};
// Mostly small line numbers, now and then a damaged one.
constexpr int kLines[] = {0, 1, 2, 3, 1, 2, -1, DIM2_LINE_LIMIT + 1};
constexpr int kDimTypes[] = {0, 1, 2, 9, 10, 14, 4, 24};
constexpr int kSubTypes[] = {0, 12, 22, 3, 41, 99};

// The input read byte by byte; zeros past its end.
struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    // Once the input is used up, at stays put and each call gives 0, so a short input still builds
    // a complete dimension.
    int next() { return at < size ? data[at++] : 0; }
    // One byte modulo n: a byte of 200 with n = 6 gives 2. n must be positive, and no result
    // exceeds 255.
    int below(int n) { return next() % n; }
    // Covers -16 to 15.875 in steps of 1/8. Exhausted input gives -16, not 0.
    double small() { return (next() - 128) / 8.0; }
    // Covers 0 to 7.96875 in steps of 1/32; zero is included, so heights, widths and spacings can
    // vanish.
    double positive() { return next() / 32.0; }
};

// Fills one of two string forms: bytes packed four to an int32_t cell, or one code per cell. Five
// packed bytes take two cells and leave three zero bytes; eight fill two cells with no zero after
// them.
void add_chars(Bytes* in, GCO_Dim2_Subtext* s)
{
    int n = in->below(kMaxChars + 1);
    bool utf8 = in->below(4) == 0;
    s->params.font_id = utf8 ? DIM2_FONT_UTF8 : in->below(3);
    // A byte string fills its cells, without a terminator when the input says so.
    s->string->nchars = utf8 ? (n + 3) / 4 : n;
    // An empty string still gets one zeroed cell, so gco_chars points at real storage even when
    // nchars is 0.
    size_t cells = s->string->nchars > 0 ? static_cast<size_t>(s->string->nchars) : 1;
    s->string->gco_chars = static_cast<int32_t*>(std::calloc(cells, sizeof(int32_t)));
    auto* bytes = reinterpret_cast<uint8_t*>(s->string->gco_chars);
    for (int k = 0; k < n; ++k) {
        int c = in->next();
        // In the cell form each multiple of 4 becomes 10, a newline, so about a quarter of the
        // codes give split_subtexts_at_newlines a place to cut. A 12 turns into 10, while 13 is
        // kept.
        if (utf8)
            bytes[k] = static_cast<uint8_t>(c);
        else
            s->string->gco_chars[k] = c % 4 == 0 ? 10 : c;
    }
}

// Gives null for two remainders out of three. Exhausted input draws 0 and so does get a frame, of
// type -1 with zero length and height.
GCO_Text_Frame* frame_of(Bytes* in)
{
    if (in->below(3) != 0) return nullptr;
    auto* f = static_cast<GCO_Text_Frame*>(std::calloc(1, sizeof(GCO_Text_Frame)));
    f->type = kFrameTypes[in->below(8)];
    f->length = in->positive();
    f->height = in->positive();
    return f;
}

void add_text(Bytes* in, GCO_Dimension2* d)
{
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    // Braced initialisers are evaluated left to right, so x takes the earlier byte and y the
    // later. Passing the same draws as function arguments would leave their order unspecified.
    b->origin = {in->small(), in->small(), 0};
    b->nlines = in->below(4);
    b->text_type = in->below(12);
    const char just[] = {'l', 'c', 'r', 'b', 'm', 't', '\0'};
    b->params.justification = just[in->below(7)];
    b->params.vjustification = just[in->below(7)];
    b->params.base_angle = in->below(4) == 0 ? in->small() / 8 : 0.0;
    b->frame = frame_of(in);
    b->nstxt = in->below(kMaxSubtexts + 1);
    b->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(kMaxSubtexts, sizeof(void*)));
    for (int k = 0; k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* s = create_dim2_subtext(0);
        s->nline = kLines[in->below(8)];
        s->origin_in_use = in->below(4);
        s->origin = {in->small(), in->small()};
        s->params.height = in->positive();
        s->params.width = in->positive();
        s->params.line_spacing = in->positive();
        s->params.inter_char_spacing = in->positive();
        // Writes all DIM2_FONT_NAME_SIZE characters as K or O, at one input byte each, and puts no
        // terminating zero among them.
        for (size_t c = 0; c < DIM2_FONT_NAME_SIZE; ++c)
            s->params.font_name[c] = in->below(2) == 0 ? 'K' : 'O';
        s->frame = frame_of(in);
        add_chars(in, s);
        b->stxt[k] = s;
    }
    d->text[d->ntext++] = b;
}

void add_graphics_and_symbols(Bytes* in, GCO_Dimension2* d)
{
    d->ngraphics = in->below(kMaxGraphics + 1);
    d->graphics = static_cast<GCO_Dim2_Graphics**>(std::calloc(kMaxGraphics, sizeof(void*)));
    for (int k = 0; k < d->ngraphics; ++k) {
        auto* g = static_cast<GCO_Dim2_Graphics*>(std::calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = in->below(6);
        g->sub_type = in->below(3);
        // sub_type decides which member of dim_graphics is filled; type is drawn separately, so
        // the two can disagree.
        if (g->sub_type == DIM2_GEOM_ARC)
            g->dim_graphics.dim_arc = {
                {in->small(), in->small()}, in->positive(), in->small(), in->small()};
        else
            g->dim_graphics.dim_line = {{in->small(), in->small()}, {in->small(), in->small()}};
        g->visible = 'y';
        g->nsymbols = in->below(3);
        g->term_symbols = static_cast<int32_t*>(std::calloc(2, sizeof(int32_t)));
        // Values run from -1 to 3 and are drawn before d->nsymbols is known, so they need not
        // match a symbol that exists.
        for (int s = 0; s < g->nsymbols; ++s) g->term_symbols[s] = in->below(5) - 1;
        d->graphics[k] = g;
    }
    d->nsymbols = in->below(kMaxSymbols + 1);
    d->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(std::calloc(kMaxSymbols, sizeof(void*)));
    for (int k = 0; k < d->nsymbols; ++k) {
        auto* s = static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
        s->type = in->below(10);
        s->sub_type = in->below(4);
        s->position = {in->small(), in->small()};
        s->length = s->diam = in->positive();
        s->angle = in->small() * 10;
        d->term_symbols[k] = s;
    }
}

// Each field takes its bytes in a fixed order, so adding, removing or moving a draw changes what
// all later bytes of a saved input mean.
GCO_Dimension2* dimension_of(Bytes* in)
{
    GCO_Dimension2* d = create_dimension2(1);
    d->dim_type = kDimTypes[in->below(8)];
    d->sub_type = kSubTypes[in->below(6)];
    GCO_Dim2_Value_Format& f = *d->appearance->first_value;
    f.tolerance_show = 'y';
    f.tolerance_type = in->below(10);
    f.toler_precision = in->below(5);
    f.suppress_trailing_zeros = 'y';
    d->nvals = 1;
    for (double** v : {&d->value, &d->lower_tol_value, &d->upper_tol_value}) {
        *v = static_cast<double*>(std::malloc(sizeof(double)));
        **v = in->small();
    }
    // The count stays local because add_text raises d->ntext itself as it stores each text.
    int ntext = in->below(kMaxTexts + 1);
    d->text = static_cast<Gco_char_block2**>(std::calloc(kMaxTexts, sizeof(void*)));
    for (int t = 0; t < ntext; ++t) add_text(in, d);
    add_graphics_and_symbols(in, d);
    return d;
}

void add_attributes(Bytes* in, GCO_Data* slots, int id)
{
    int frames = in->below(3);
    for (int k = 0; k < frames; ++k) {
        // The corners are drawn independently, so lower may exceed upper.
        const double lower[3] = {in->small(), in->small(), 0},
                     upper[3] = {in->small(), in->small(), 0};
        add_frame_extents_attribute(slots, id, lower, upper);
    }
    if (in->below(2) == 0) {
        double e[8];
        for (double& v : e) v = in->small();
        set_dim_extents_attribute(slots, id, e);
    }
    if (in->below(3) == 0) {
        double r[9];
        for (double& v : r) v = in->small();
        // All nine values are drawn either way; only the stored length changes, so a reader of
        // this attribute also meets an array of seven.
        int n = in->below(2) == 0 ? 9 : 7;
        add_named_double_array_attribute(slots, id, DIM_EXTENTS_ROT_CODE, DIM_EXTENTS_ROT_NAME, n,
                                         r);
    }
}

// The check's steps on a copy of the dimension.
void check_copy(GCO_Dimension2* d)
{
    GCO_Dimension2* copy = copy_dimension2(&d);
    if (copy == nullptr) return;
    // dim_check_state is shared by the whole process. It is reset here and again at the end, so
    // the later preprocessing does not start with values left by the copy.
    reset_dim_check_state(&dim_check_state);
    dim_check_state.true_dim = copy->dim_type == 0;
    std::vector<Dim2_Text_Param> table(kMaxTexts + 1);
    int count = 0;
    for (int t = 0; t < copy->ntext; ++t) {
        init_text_param(table.data(), t);
        for (int s = 0; s < copy->text[t]->nstxt; ++s) {
            check_subtext_params(1, copy, table.data(), t, s, &count);
            count_subtext_chars(1, copy, t, s);
            subtext_characteristic(1, copy, t, s);
        }
        check_text_params(1, copy, table.data(), t, &count);
        split_subtexts_at_newlines(1, copy, table.data(), t);
    }
    if (copy->ntext > 0) make_tolerance_text(copy, table.data());
    if (copy->ngraphics > 0) assign_term_symbols(copy, &count);
    add_missing_term_symbols(copy, &count);
    // Read as x, y pairs, the corners go row by row, not around the box. Coordinates from small()
    // reach 16 either way, so leader ends can fall inside or outside it.
    const double box[8] = {-4, -4, 4, -4, -4, 4, 4, 4};
    for (int k = 0; k < copy->ngraphics; ++k) fit_leader_to_frame(copy, k, box, 1.0);
    make_sfinish_tolerance_texts(copy);
    free_dimension2(&copy);
    reset_dim_check_state(&dim_check_state);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in{data, size};
    GCO_Block block{nullptr, 0, 0, -1};
    if (expand_gco_block(&block, 1) != 0) return 0;
    // The reference points into gco_data, so it is taken only after expand_gco_block has made the
    // slot.
    GCO_Data& slot = block.gco_data[0];
    slot.header = create_entity_header(600, GCO_DIMENSION2, 1, GCO_REALM_MODEL, 'y', 'y', 'n');
    auto* d = dimension_of(&in);
    slot.entity = d;
    block.num_ents = 1;
    add_attributes(&in, block.gco_data, 0);
    // The steps run on a copy before preprocessing, so the block's own dimension still reaches
    // preprocess_dim2_entities as it was built.
    check_copy(d);
    preprocess_dim2_entities(&block);
    stroke_dim2_entities(&block, Dim2_Stroke_Options{in.below(2) == 0});
    // The font tables outlive a single call, so they are cleared to keep one input's fonts from
    // affecting the next.
    clear_stroke_font_tables();
    free_gco_block(&block);
    return 0;
}
