// A text or GD&T dimension2 as an NX label or GD&T symbol: the limits that send it to an
// assorted parts dimension instead, the label preprocessing, the frame analysis of frames drawn
// by graphics, the text preferences, the text's plane as the WCS of a model text, and the
// colour and name of what was made. The fallback to an assorted parts dimension with framed
// texts prepares its record the same way (write_label_plan with its options).
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/drafting/text_preprocess.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/labels.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Two box coordinates within this are one: the leaders run along the other axis.
constexpr double LEADER_BOX_FLAT = 1e-5;
// A frame of this many lines with horizontal leaders is a surface reference symbol.
constexpr int SURFACE_REFERENCE_FRAME_LINES = 4;
// A label has at most one terminator symbol: its position is the leader end.
constexpr int LABEL_SYMBOLS_MAX = 1;
constexpr int BLANK_CODE = ' ';
// The text preferences come from the slot's own record, for no value, arc or appended site.
constexpr int TEXT_VALUE_INDEX = 0;
constexpr int TEXT_NO_ARC = 0;
constexpr int TEXT_NO_SITE = 0;
constexpr int NO_TOLERANCE_TYPE = 0;

struct Free_Dimension {
    void operator()(GCO_Dimension2* d) const { free_dimension2(&d); }
};
struct Free_Text {
    void operator()(char* p) const { std::free(p); }
};

// Everything one label write reads before NX is touched, and the analysis' copy it owns.
struct Label_Write {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    int drawing = -1;
    GCO_Dimension2* record = nullptr;
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    std::unique_ptr<GCO_Dimension2, Free_Dimension> copy;
    Label_Plan plan;
    bool has_colour = false;
    int colour_kind = 0;
    int colour = 0;
    std::unique_ptr<char, Free_Text> name; // the sanitised TAG, or null
};

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// The dumps of KWL_PRINT_DIM2_LABEL, which the drafting diagnostics replace.
bool dumps_label()
{
    return kwl_debug() && nx_write_environment.print_dim2_label &&
           nx_write_settings.dim_diags != NX_DIM_DIAGS_ON;
}

char orientation_letter(const GCO_Dimension2* d)
{
    Dim2_Text_Direction direction = Dim2_Text_Direction::inclined;
    double angle = 0;
    if (!dim2_text_direction(d, &direction, &angle)) return DIM2_DIRECTION_OTHER;
    if (direction == Dim2_Text_Direction::horizontal) return DIM2_DIRECTION_X_AXIS;
    if (direction == Dim2_Text_Direction::vertical) return DIM2_DIRECTION_Y_AXIS;
    return DIM2_DIRECTION_OTHER;
}

// A limit setting read as atof reads it, cut to an integer (a text that is no number: 0).
bool limit_of(const Nx_Env_Text& setting, int* limit)
{
    if (!setting.set) return false;
    const double v = std::atof(setting.c_str());
    if (std::isnan(v))
        *limit = 0;
    else
        *limit = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

// ---- the refusals that send the text to an assorted parts dimension

bool over_limit(const Nx_Env_Text& setting, int found, const char* line)
{
    int limit = 0;
    if (!limit_of(setting, &limit) || found <= limit) return false;
    if (kwl_debug()) print_debug_message(line, found, limit);
    return true;
}

bool refused_by_counts(const Label_Write& w)
{
    const Nx_Write_Environment& e = nx_write_environment;
    if (over_limit(e.max_num_label_leaders, w.leaders,
                   "<DIM_INFO> - No. of leaders (%d) is > max specified (%d)\n") ||
        over_limit(e.max_num_frames, w.frames,
                   "<DIM_INFO> - No. of frames (%d) is > max specified (%d)\n"))
        return true;
    if (w.record->nsymbols <= LABEL_SYMBOLS_MAX) return false;
    if (kwl_debug())
        print_debug_message(
            "<DIM_INFO> - No. of termination symbols (%d) indicates non-standard label\n",
            w.record->nsymbols);
    return true;
}

// The boxes of the frame and leader lines, printed; true when the leaders refuse the label.
bool refused_by_leaders(const Label_Write& w, bool refusals)
{
    if (w.leaders == 0 || w.frames == 0) return false;
    double f[4], l[4];
    get_dim2_graphics_box(w.record, &f[0], &f[1], &f[2], &f[3], DIM2_ROLE_FRAME, DIM2_GEOM_LINE);
    get_dim2_graphics_box(w.record, &l[0], &l[1], &l[2], &l[3], DIM2_ROLE_LEADER, DIM2_GEOM_LINE);
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - Frame min(%f,%f), max(%f,%f)\n", f[0], f[1], f[2], f[3]);
        print_debug_message("<DIM_INFO> - Leader min(%f,%f), max(%f,%f)\n", l[0], l[1], l[2], l[3]);
    }
    if (!refusals) return false;
    const bool vertical = std::fabs(l[2] - l[0]) < LEADER_BOX_FLAT;
    if (vertical &&
        (nx_write_environment.no_vert_label_leaders || w.plan.letter != DIM2_DIRECTION_Y_AXIS)) {
        print_warn_message("<DIM_INFO> - Label with vertical leaders => Assorted Parts\n");
        return true;
    }
    if (std::fabs(l[3] - l[1]) < LEADER_BOX_FLAT && w.frames == SURFACE_REFERENCE_FRAME_LINES) {
        print_warn_message("<DIM_INFO> - Surface Reference symbol ? => Assorted Parts\n");
        return true;
    }
    return false;
}

bool has_character(const GCO_Dimension2* d)
{
    for (int t = 0; t < d->ntext; ++t) {
        const Gco_char_block2* b = dim2_text_at(d, t);
        for (int k = 0; b != nullptr && k < b->nstxt; ++k) {
            const GCO_Dim2_Subtext* s = dim2_subtext_of(b, k);
            const GCO_Char_String* str = s != nullptr ? s->string : nullptr;
            if (str == nullptr || str->gco_chars == nullptr) continue;
            for (int c = 0; c < str->nchars; ++c)
                if (str->gco_chars[c] != BLANK_CODE) return true;
        }
    }
    return false;
}

// ---- the preparation

void preprocess(const Label_Write& w)
{
    if (!nx_write_settings.qex || nx_write_environment.nopreprocess_label) return;
    const int result = preprocess_dim2_text(w.record);
    if (result == 0 || !kwl_debug()) return;
    print_debug_message("<DIM_INFO> - Label preprocess text returns '%d'\n", result);
    if (dumps_label()) print_dimension2(w.record);
}

// Frames of type "Use graphics" analysed on a copy: false when the analysis failed.
bool analyse_frames(Label_Write& w)
{
    Label_Plan& p = w.plan;
    p.dimension = w.record;
    if (w.frames == 0 || count_graphics_frames(w.record) == 0) return true;
    p.graphics_frames = true;
    GCO_Dimension2* copy = nullptr;
    const int result =
        resolve_label_text_frames(w.record, &copy, &p.frame_kind, &p.frame_line_count, w.frames);
    w.copy.reset(copy);
    if (result == FRAME_ANALYSIS_FAILED) return false;
    if (copy == nullptr) return true;
    p.dimension = copy;
    if (kwl_debug()) {
        print_debug_message("<DEBUG> - Copy of label dim\n");
        print_dimension2(copy);
    }
    return true;
}

void read_appearance(Label_Write& w, bool map_colour)
{
    int kind = 0, value = 0;
    if (get_colour_attribute(w.slots, w.id, &kind, &value) == 0) {
        w.has_colour = true;
        w.colour_kind = kind;
        w.colour = value;
        if (value >= 0 && map_colour) map_catia_colour(kind, value, &w.colour);
    }
    w.name.reset(dup_tag_attribute(w.slots, w.id));
    if (w.name != nullptr) sanitise_name(w.name.get());
}

bool on_drawing(const Label_Write& w)
{
    const GCO_Header* h = w.slots[w.id].header;
    return h != nullptr && h->realm == GCO_REALM_DRAWING;
}

void drawing_offset(Label_Write& w)
{
    if (!on_drawing(w) || w.drawing < 0) return;
    const auto* sheet = slot_record<const GCO_Drawing>(w.slots, w.count, w.drawing, GCO_DRAWING);
    if (sheet == nullptr) return;
    w.plan.offset_x = sheet->extents.min_extent.x;
    w.plan.offset_y = sheet->extents.min_extent.y;
}

void set_text_preferences(const Label_Write& w)
{
    const GCO_Dimension2* d = w.record;
    const int tolerance = d->appearance != nullptr && d->appearance->first_value != nullptr
                              ? d->appearance->first_value->tolerance_type
                              : NO_TOLERANCE_TYPE;
    set_dimension2_text_ug(w.slots, w.count, w.id, TEXT_VALUE_INDEX, TEXT_NO_ARC, TEXT_NO_SITE,
                           nullptr);
    change_drafting_text2_ug(dim2_text_at(d, 0), DRF_AID_TEXT.integer_base, DRF_AID_TEXT.real_base,
                             w.colour_kind, tolerance);
}

// The object coloured and named; the default name when it has no TAG or NX refused it.
void finish_object(const Label_Write& w, tag_t tag)
{
    if (w.has_colour) UF_OBJ_set_color(tag, w.colour);
    if (w.name == nullptr || w.name.get()[0] == '\0' || UF_OBJ_set_name(tag, w.name.get()) != 0)
        set_ent_name_ug(tag);
}

// Steps up to the preparation of the object: false for a refusal.
bool plan_label(Label_Write& w, const Label_Write_Options& options)
{
    if (dumps_label()) print_dimension2(w.record);
    w.plan.letter = orientation_letter(w.record);
    count_dim2_graphics(w.record, &w.leaders, &w.frames, &w.dimension_lines, &w.others);
    if (options.refusals && refused_by_counts(w)) return false;
    preprocess(w);
    if (refused_by_leaders(w, options.refusals)) return false;
    if (options.require_text && !has_character(w.record)) {
        print_error_message("<DIM_INFO> - No text in label\n");
        return false;
    }
    return analyse_frames(w);
}

} // namespace

int write_label_plan(GCO_Data* slots, int count, int id, int drawing,
                     const Label_Write_Options& options, Label_Object_Maker make, tag_t* tag)
{
    if (tag == nullptr || make == nullptr) return -1;
    *tag = NULL_TAG;
    Label_Write w;
    w.record = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (w.record == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 to write\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    w.slots = slots, w.count = count, w.id = id, w.drawing = drawing;
    w.plan.slots = slots, w.plan.count = count, w.plan.id = id, w.plan.drawing = drawing;
    if (!plan_label(w, options)) return -1;
    read_appearance(w, options.map_colour);
    drawing_offset(w);
    set_text_preferences(w);

    // A model text is made in its own plane; one without a first text has no plane to take.
    const Gco_char_block2* first = dim2_text_at(w.record, 0);
    Text_Wcs wcs("Error %d deleting coordinate system UG tag %d \n");
    if (!on_drawing(w) && first != nullptr && wcs.enter(first->orient) != 0) return -1;
    make(w.plan, tag);
    if (*tag != NULL_TAG) finish_object(w, *tag);
    return wcs.leave() != 0 ? -1 : 0;
}

namespace {

int make_label(const Label_Plan& p, tag_t* tag)
{
    if (!p.graphics_frames)
        return wr_label_text_ug(p.slots, p.count, p.id, p.drawing, p.dimension, p.offset_x,
                                p.offset_y, p.letter, tag);
    if (kwl_debug()) print_debug_message("<DEBUG> - new label type with frame graphics\n");
    return wr_framed_label_text_ug(p.slots, p.count, p.id, p.drawing, p.dimension, p.offset_x,
                                   p.offset_y, p.letter, p.frame_kind, p.frame_line_count, tag);
}

} // namespace

int wr_label_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    return write_label_plan(slots, count, id, drawing, Label_Write_Options{}, make_label, tag);
}
