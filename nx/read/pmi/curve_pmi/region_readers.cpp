// The region readers of the pcurve form: each curve a pcurve entity of the model and one
// dimension2 of pattern kind drawing them all; the cylindrical reader's plain form with PMI
// pcurves off.
#include "nx/read/pmi/curve_pmi/region_readers.h"

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/curve_entities.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/pmi/curve_pmi/region_frame.h"
#include "nx/read/wireframe.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// A colour not yet taken from a curve.
constexpr int REGION_NO_COLOUR = -1;
// The one text of a pcurve region record: one blank, its parameters fixed.
constexpr char REGION_TEXT_LEFT_TO_RIGHT = 'l';
constexpr double REGION_TEXT_SIZE = 1.0;
constexpr double REGION_LINE_SPACING = 1.5;
constexpr double REGION_CHAR_SPACING = 1.333;
constexpr int REGION_TEXT_FONT = 1;
constexpr int REGION_TEXT_DENSITY = 1;

// How one pcurve reader differs from the others.
struct Pcurve_Form {
    Region_Reader_Texts texts;
    bool (*accepts)(int kind);
    const char* set_name;
    const char* closing; // with the region's tag and the record's gco id
    bool boundary_first; // the boundary curves read before the hatch curves are asked for
    bool refuses_empty;  // -1 for a region without curves
};

bool cylindrical(int kind)
{
    return kind == NXA::RegionBuilder::TypesCylindrical;
}
bool arbitrary(int kind)
{
    return kind == NXA::RegionBuilder::TypesArbitrary;
}
bool rectangular(int kind)
{
    return kind == NXA::RegionBuilder::TypesRectangular ||
           kind == NXA::RegionBuilder::TypesCircular || kind == NXA::RegionBuilder::TypesAnnular;
}

const Pcurve_Form CYLINDRICAL_FORM = {
    {"get_cylindrical_region_data", "ERROR: Non cyclindrical region\n",
     "ERROR : Exception thown in 'get_cylindrical_region_data' for tag ",
     "ERROR : Unknown Exception thown for Cylindrical Region Data PMI Tag ", false},
    cylindrical,
    "CYLINDRICAL_REGION_%d",
    "INFO : PMI Cylindrical Region UG id %d processed as dim2 with pcurves- gco id %d\n",
    true,
    false};
const Pcurve_Form ARBITRARY_FORM = {
    {"get_arbitrary_region_data_pcurves", "ERROR: Non Arbitrary region\n",
     "ERROR : Exception thown in 'get_arbitrary_region_data_pcurves' for tag ",
     "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag ", false},
    arbitrary,
    "ARBITRARY_REGION_%d",
    "INFO : PMI Arbitrary Region UG id %d processed as dim2 with pcurves- gco id %d\n",
    false,
    true};
const Pcurve_Form RECTANGULAR_FORM = {
    {"get_rectangular_region_data_pcurves", "ERROR: Non Rectangular region\n",
     "ERROR : Exception thrown in 'get_rectangular_region_data_pcurves' for tag ",
     "ERROR : Unknown Exception thrown for (pcurve) Rectangular Region PMI Tag ", false},
    rectangular,
    "RECTANGULAR_REGION_%d",
    "INFO : PMI Rectangular Region NX id %d processed as dim2 with pcurves- gco id %d\n",
    false,
    true};

// One region's read.
struct Pcurve_Read {
    const Pcurve_Form& form;
    tag_t tag;
    GCO_Data* slots;
    int* gco_id;
    bool as_pcurves; // off: the curves as they are, no record
    int first = 0;
    int colour = REGION_NO_COLOUR;
    int result = 0;
    bool full = false; // the block ran out: nothing more is stored
};

// The curve into the next slot (none past the block); the region's colour from the first curve
// that has one; then the entity as a pcurve.
bool read_curve(Pcurve_Read& r, const Region_Curve& c)
{
    if (!curve_pmi_slot_in_block(*r.gco_id, r.form.texts.routine)) {
        r.full = true;
        return false;
    }
    const int id = *r.gco_id;
    r.result = add_ug_curve_entity(c.tag, r.slots, r.gco_id);
    if (*r.gco_id == id || !r.as_pcurves) return true;
    int first = 0, rgb = REGION_NO_COLOUR;
    if (r.colour == REGION_NO_COLOUR && get_colour_attribute(r.slots, id, &first, &rgb) == 0)
        r.colour = rgb;
    convert_curve_to_pcurve(r.slots, id);
    return true;
}

// The text block: one blank at the origin, identity orient, screen relative.
Gco_char_block2* new_region_text(int colour)
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    auto** list = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    auto* chars = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    if (b == nullptr || s == nullptr || list == nullptr || chars == nullptr) {
        gco_free(chars);
        gco_free(list);
        free_dim2_subtext(&s);
        free_dimension2_text(&b);
        return nullptr;
    }
    b->text_type = TEXT_KIND_SIMPLE;
    b->params = {DIM2_JUSTIFY_LEFT,
                 DIM2_JUSTIFY_BOTTOM,
                 DIM2_JUSTIFY_LEFT,
                 DRAFT_NO,
                 DRAFT_NO,
                 REGION_TEXT_LEFT_TO_RIGHT,
                 0.0};
    b->orient = Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    b->orientation_relative_to = DIM2_ORIENT_SCREEN;
    b->text_orientation = DIM2_TEXT_ALONG;
    s->nline = 1;
    gco_free(s->string->gco_chars);
    s->string->gco_chars = chars;
    s->string->gco_chars[0] = ZID_CHAR_BLANK;
    s->string->nchars = 1;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    GCO_Dim2_Subtext_Params& q = s->params;
    q.height = q.slant = q.width = REGION_TEXT_SIZE;
    q.line_spacing = REGION_LINE_SPACING;
    q.inter_char_spacing = REGION_CHAR_SPACING;
    q.colour = colour;
    q.font_id = REGION_TEXT_FONT;
    q.font_name[0] = '\0';
    q.text_density = REGION_TEXT_DENSITY;
    list[0] = s;
    b->stxt = list;
    b->nstxt = 1;
    return b;
}

// The record drawing the count pcurves from gco id first on; null when memory runs out.
GCO_Dimension2* new_pcurve_record(int first, int count, int colour)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
    Gco_char_block2* text = new_region_text(colour);
    auto** texts = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    if (d == nullptr || text == nullptr || texts == nullptr || !grow_dim2_graphics(d, count)) {
        gco_free(texts);
        free_dimension2_text(&text);
        free_dimension2(&d);
        return nullptr;
    }
    d->dim_type = DIM2_KIND_PATTERN;
    d->sub_type = region_record_sub_type();
    texts[0] = text;
    d->text = texts;
    d->ntext = 1;
    Dim2_Graphic_Style style;
    style.colour = colour;
    for (int j = 0; j < count; ++j) {
        GCO_Dim2_Graphics* g = new_dim2_graphic(DIM2_ROLE_UNKNOWN, DIM2_GEOM_PCURVE, style);
        if (g == nullptr) {
            free_dimension2(&d);
            return nullptr;
        }
        g->dim_graphics.dim_pcurve = first + j;
        d->graphics[d->ngraphics++] = g;
    }
    return d;
}

// After the last curve: the set name on every curve, then the record drawing them (none without
// room for it; the curves then stay as they are).
void finish_pcurve_region(Pcurve_Read& r)
{
    const int end = *r.gco_id;
    if (end <= r.first) return;
    add_region_set_name(r.slots, r.first, end, r.form.set_name);
    if (r.full || !curve_pmi_slot_in_block(end, r.form.texts.routine)) return;
    GCO_Dimension2* record = new_pcurve_record(r.first, end - r.first, r.colour);
    if (record == nullptr) {
        print_error_message("ERROR : No memory for the record of region %d (gco id %d)\n",
                            static_cast<int>(r.tag), end);
        run_status.read_status = RUN_STATUS_FAILED;
        r.result = -1;
        return;
    }
    if (!register_region_record(r.tag, record, r.slots, r.gco_id, &r.result)) {
        free_dimension2(&record);
        return;
    }
    for (int id = r.first; id < end; ++id)
        if (r.slots[id].header != nullptr) r.slots[id].header->usage = DRAFT_USAGE_SERVING;
    print_info_message(r.form.closing, static_cast<int>(r.tag), end);
    if (addin_options.run.rddim_diags != 0) print_dimension2(record);
}

// With PMI pcurves off: the set name on every curve and the range of them logged.
void finish_plain_region(Pcurve_Read& r)
{
    const int end = *r.gco_id;
    if (end <= r.first) return;
    add_region_set_name(r.slots, r.first, end, r.form.set_name);
    print_info_message(
        "INFO : PMI Cylindrical Region UG id %d processed as graphic lines - gco id (%d - %d)\n",
        static_cast<int>(r.tag), r.first, end - 1);
}

void read_pcurve_region(Pcurve_Read& r)
{
    Region_Open open;
    if (!open_region_of_kind(r.tag, r.form.texts, r.form.accepts, &open)) {
        r.result = -1;
        return;
    }
    log_region_associated_objects(open.region);
    const Region_Curve_Step step = [&r](const Region_Curve& c) { return read_curve(r, c); };
    if (r.form.boundary_first) {
        walk_boundary_then_hatch(open.region, step);
    } else {
        const auto boundary = region_curves(open.region, Region_List::boundary);
        const auto hatch = region_curves(open.region, Region_List::hatch);
        if (r.form.refuses_empty && boundary.empty() && hatch.empty()) {
            r.result = -1;
            return;
        }
        if (walk_region_curves(boundary, Region_List::boundary, step))
            walk_region_curves(hatch, Region_List::hatch, step);
    }
    if (r.as_pcurves)
        finish_pcurve_region(r);
    else
        finish_plain_region(r);
}

int read_region_of_form(const Pcurve_Form& form, bool as_pcurves, tag_t tag, GCO_Data* slots,
                        int* gco_id)
{
    if (!region_arguments_usable(slots, gco_id)) return -1;
    Pcurve_Read r{form, tag, slots, gco_id, as_pcurves};
    r.first = *gco_id;
    run_region_read(form.texts, tag, [&r] { read_pcurve_region(r); });
    return r.result;
}

} // namespace

int get_cylindrical_region_data(tag_t tag, GCO_Data* slots, int* gco_id)
{
    return read_region_of_form(CYLINDRICAL_FORM, addin_options.view.pmi_pcurves != 0, tag, slots,
                               gco_id);
}

int get_arbitrary_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id)
{
    return read_region_of_form(ARBITRARY_FORM, true, tag, slots, gco_id);
}

int get_rectangular_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id)
{
    return read_region_of_form(RECTANGULAR_FORM, true, tag, slots, gco_id);
}
