// A feature control frame annotation as NX GD&T: the frames from its text line on (a composite
// frame takes several lines) as one FCF of the tolerance feature over its faces, a new feature
// with the FCF's colour, appended texts and display instance, or one more FCF of the feature
// already there. An annotation that cannot become one falls back to a plain annotation.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt/display_instances.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/gdt_queries.h"

namespace {

// The drafting text preferences of a frame: integer and real bases, colour mode, no tolerance.
constexpr int FCF_TEXT_INTEGER_BASE = 78;
constexpr int FCF_TEXT_REAL_BASE = 32;
constexpr int FCF_TEXT_COLOUR_MODE = 100;
constexpr int FCF_TEXT_NO_TOLERANCE = -1;
// The dimension text preferences: the first value, no datum, no appended text site.
constexpr int FCF_VALUE_INDEX = 0;
constexpr int FCF_NO_DATUM = 0;
constexpr int FCF_NO_SITE = 0;
constexpr int ZID_CHAR_COMMA = ',';
// A frame's datum references: primary, secondary, tertiary.
constexpr int FRAME_DATUMS = 3;
// The constant fields of a tolerance record.
constexpr int TOLERANCE_FIELD1 = 0;
constexpr int TOLERANCE_FIELD2 = 0;
constexpr int TOLERANCE_FIELD4 = 4;
// The one value of an all-over feature's display list.
constexpr int ALL_OVER_DISPLAY_VALUE = 0;

struct Fcf_Call {
    GCO_Data* slots;
    int count;
    int id;
    const GCO_Dimension2* dim;
};

// The toleranced faces (gco ids and NX tags; the first is the reference face), the all-over
// flag and the reference face's zone shape and feature type.
struct Fcf_Faces {
    std::vector<int> ids;
    std::vector<tag_t> tags;
    bool all_over = false;
    int zone = 0;
    int feature_type = 0;
};

// One frame's records.
struct Frame_Records {
    UF_GDT_tolerance_s tolerance;
    UF_GDT_datum_ref_s references[FRAME_DATUMS];
    bool present[FRAME_DATUMS] = {false, false, false};
    UF_GDT_display_s display;
};

// The records of one FCF, kept until NX has copied them; the modifier lists are ours.
struct Fcf_Records {
    std::vector<Frame_Records> rows;
    std::vector<UF_GDT_frame_s> frames;
    UF_GDT_fcf_s fcf;
    Fcf_Records() = default;
    Fcf_Records(const Fcf_Records&) = delete;
    Fcf_Records& operator=(const Fcf_Records&) = delete;
    ~Fcf_Records()
    {
        for (Frame_Records& r : rows)
            for (UF_GDT_datum_ref_s& ref : r.references) std::free(ref.modifiers);
    }
};

bool gdt_init(int kind, void* record)
{
    return report_uf_failure("UF_GDT_init", UF_GDT_init(kind, record)) == 0;
}

int fall_back(const Fcf_Call& c, const char* format)
{
    print_error_message(format, c.id);
    convert_gdt_relations_to_datums(c.slots, c.count, c.id);
    return -1;
}

// NX did not take the frame: the annotation goes plain, and the write is not complete.
int fall_back_failed(const Fcf_Call& c, const char* format)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return fall_back(c, format);
}

void collect_faces(const Fcf_Call& c, Fcf_Faces* faces)
{
    int all_over = 0;
    for (int id : gdt_toleranced_entities(c.slots, c.count, c.id, &all_over)) {
        if (slot_record<GCO_Face>(c.slots, c.count, id, GCO_FACE) == nullptr) continue;
        faces->ids.push_back(id);
        faces->tags.push_back(slot_nx_tag(c.slots, c.count, id));
    }
    faces->all_over = all_over != 0;
}

// The comma when the value compartment of the line holds one, else the period.
int decimal_point_of(const GCO_Dimension2& dim, int line)
{
    const Gco_char_block2* text = line <= dim.ntext ? dim2_text_at(&dim, line - 1) : nullptr;
    if (text == nullptr) return MPI_DECIMAL_PERIOD;
    const GCO_Dim2_Subtext* value = dim2_subtext_of(text, text->nstxt == 1 ? 0 : 1);
    for (int code : dim2_subtext_codes(value))
        if (code == ZID_CHAR_COMMA) return MPI_DECIMAL_COMMA;
    return MPI_DECIMAL_PERIOD;
}

// The frame count: this line and the following lines that repeat its symbol.
int frame_count(const Fcf_Call& c, int line, int code)
{
    int n = 1;
    while (line + n <= c.dim->ntext && get_gdt_symbol_code(c.slots, c.id, line + n) == code) ++n;
    return n;
}

// The datum references of frame row r; one that cannot be written is left out, and the frame
// then says less than the annotation: the write is not complete.
void fill_references(const Fcf_Call& c, int row, int line, Frame_Records* f)
{
    int datums[FRAME_DATUMS] = {-1, -1, -1};
    get_frame_datum_refs(c.slots, c.id, row, &datums[0], &datums[1], &datums[2]);
    for (int k = 0; k < FRAME_DATUMS; ++k) {
        if (datums[k] < 0) continue;
        f->present[k] = make_datum_reference_ug(c.slots, c.count, datums[k], GDT_PRIMARY_DATUM + k,
                                                line, c.id, &f->references[k]) == 0;
        if (f->present[k]) continue;
        print_error_message("Error : Datum %d left out of frame row %d of gco id %d\n", datums[k],
                            row, c.id);
        run_status.write_status = RUN_STATUS_FAILED;
    }
}

// The tolerance of frame row r on text line l: false when the row has no value.
bool fill_tolerance(const Fcf_Call& c, const Fcf_Faces& faces, int characteristic, int row,
                    int line, Frame_Records* f)
{
    double value = 0;
    int condition = GDT_ZONE_NONE;
    if (get_frame_tolerance(c.slots, c.id, row, line, &value, &condition) != 0) {
        print_error_message("Error : No tolerance value for frame row %d of gco id %d\n", row,
                            c.id);
        return false;
    }
    if (!gdt_init(UF_GDT_TOLERANCE_KIND, &f->tolerance) ||
        !gdt_init(UF_GDT_DISPLAY_KIND, &f->display))
        return false;
    // Circularity and circular runout lie in a plane across the feature whatever its shape.
    const bool planar =
        characteristic == NX_GDT_CIRCULARITY || characteristic == NX_GDT_CIRCULAR_RUNOUT;
    f->tolerance.zone_shape = planar ? NX_GDT_ZONE_WIDTH : faces.zone;
    f->tolerance.field1 = TOLERANCE_FIELD1;
    f->tolerance.field2 = TOLERANCE_FIELD2;
    f->tolerance.value = value;
    f->tolerance.field4 = TOLERANCE_FIELD4;
    f->tolerance.material_modifier = map_material_condition_ug(condition);
    return true;
}

// Frames from text line *line on; *row and *line end on the last. False when a frame cannot
// be built (its error line printed).
bool build_frames(const Fcf_Call& c, const Fcf_Faces& faces, int code, int* row, int* line,
                  Fcf_Records* r)
{
    const int n = frame_count(c, *line, code);
    const int characteristic = map_gdt_characteristic_ug(code);
    r->rows.resize(n);
    r->frames.resize(n);
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            ++*row;
            ++*line;
            // Each line of a composite frame needs its compartments, as the first one.
            if (split_frame_text(c.slots, c.id, *line) != 0) return false;
        }
        Frame_Records& f = r->rows[k];
        if (!fill_tolerance(c, faces, characteristic, *row, *line, &f)) return false;
        fill_references(c, *row, *line, &f);
        UF_GDT_frame_s& frame = r->frames[k];
        if (!gdt_init(UF_GDT_FRAME_KIND, &frame)) return false;
        frame.tolerance = &f.tolerance;
        frame.primary = f.present[0] ? &f.references[0] : nullptr;
        frame.secondary = f.present[1] ? &f.references[1] : nullptr;
        frame.tertiary = f.present[2] ? &f.references[2] : nullptr;
        frame.display = &f.display;
    }
    if (!gdt_init(UF_GDT_FCF_KIND, &r->fcf)) return false;
    r->fcf.characteristic = characteristic;
    r->fcf.frame_count = n;
    r->fcf.frames = r->frames.data();
    return true;
}

void set_decimal_point(int choice)
{
    Drf_Preference_Arrays p;
    if (report_uf_failure("UF_DRF_ask_preferences", ask_drf_preferences(NULL_TAG, &p)) != 0) return;
    p.integers[drf_index(MPI_DECIMAL_POINT)] = choice;
    report_uf_failure("UF_DRF_set_preferences", set_drf_preferences(NULL_TAG, p));
}

void set_text_preferences(const Fcf_Call& c, int line)
{
    if (c.dim->ntext <= 0) return;
    if (const Gco_char_block2* text = dim2_text_at(c.dim, line - 1))
        change_drafting_text2_ug(text, FCF_TEXT_INTEGER_BASE, FCF_TEXT_REAL_BASE,
                                 FCF_TEXT_COLOUR_MODE, FCF_TEXT_NO_TOLERANCE);
    set_dimension2_text_ug(c.slots, c.count, c.id, FCF_VALUE_INDEX, FCF_NO_DATUM, FCF_NO_SITE,
                           nullptr);
}

// The new feature over every toleranced face, named after the first; false when its records
// could not be initialised.
bool build_feature(const Fcf_Call& c, const Fcf_Faces& faces, Gdt_Feature_Record* r)
{
    r->faces = faces.tags;
    r->name = "#" + std::to_string(c.slots[faces.ids[0]].he_id);
    r->face_set = faces.tags;
    r->with_face_set = true;
    if (faces.all_over) r->display_last_values = {ALL_OVER_DISPLAY_VALUE};
    if (report_uf_failure("UF_GDT_init", r->init()) != 0) return false;
    r->link();
    r->feature.feature_type = faces.feature_type;
    r->feature.option = faces.all_over ? UF_GDT_ALL_OVER_OPTION : 0;
    return true;
}

void set_fcf_colour(const Fcf_Call& c, tag_t fcf)
{
    const GCO_Dim2_Subtext* s = dim2_subtext_of(dim2_text_at(c.dim, 0), 0);
    if (s == nullptr) return;
    int colour = 0;
    map_catia_colour(NX_COLOUR_KIND_RGB, s->params.colour, &colour);
    report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(fcf, colour));
    print_info_message("Set tol feature colour to %d\n", colour);
}

tag_t edge_tag(const Fcf_Call& c, int id)
{
    if (slot_record<GCO_Edge>(c.slots, c.count, id, GCO_EDGE) == nullptr) return NULL_TAG;
    return slot_nx_tag(c.slots, c.count, id);
}

// The edge the display instance hangs on: the annotation's first datum when it is a written
// edge, else the reference face's edge nearest the annotation.
tag_t attach_edge(const Fcf_Call& c, const Fcf_Faces& faces)
{
    if (c.dim->ndatum > 0 && c.dim->datum != nullptr && c.dim->datum[0] != nullptr) {
        const tag_t tag = edge_tag(c, c.dim->datum[0]->he_id);
        if (tag != NULL_TAG) return tag;
    }
    int edge = -1;
    if (find_nearest_face_edge(c.slots, c.count, faces.ids[0], c.id, &edge) != 0) return NULL_TAG;
    return edge_tag(c, edge);
}

// What a new tolerance feature gets beside its FCF.
void finish_new_feature(const Fcf_Call& c, const Fcf_Faces& faces, tag_t feature, tag_t fcf)
{
    if (fcf != NULL_TAG) {
        set_fcf_colour(c, fcf);
        append_fcf_texts_ug(c.dim, fcf);
    }
    const tag_t attach = attach_edge(c, faces);
    int instance = 0;
    if (attach != NULL_TAG)
        instance = create_gdt_display_instance_ug(c.slots, c.count, c.id, attach, feature,
                                                  UF_GDT_FCF_INSTANCE);
    print_info_message("Display instance %d created for gco %d FCF\n", instance > 0 ? instance : 0,
                       c.id);
}

// The FCF onto the feature already over the faces, or a new feature with it: 0, or -1 after
// the fallback.
int write_fcf(const Fcf_Call& c, const Fcf_Faces& faces, const Fcf_Records& r)
{
    const tag_t existing = find_tolerance_feature_of_faces_ug(
        c.slots, c.count, static_cast<int>(faces.ids.size()), faces.ids.data());
    tag_t fcf = NULL_TAG;
    if (existing != NULL_TAG) {
        const int status = UF_GDT_add_fcf(existing, &r.fcf, &fcf);
        if (status == 0) return 0;
        report_uf_failure("calling UF_GDT_create/add_fcf", status);
        return fall_back_failed(c, "Error : Failure to add the FCF of gco id %d - written as a "
                                   "plain annotation\n");
    }
    Gdt_Feature_Record feature;
    tag_t feature_tag = NULL_TAG;
    const bool built = build_feature(c, faces, &feature);
    const int status = built ? UF_GDT_create_fcf(&feature.feature, &r.fcf, &feature_tag, &fcf) : 0;
    if (!built || status != 0) {
        report_uf_failure("calling UF_GDT_create/add_fcf", status);
        return fall_back_failed(c, "Error : Failure to create the FCF of gco id %d - written as "
                                   "a plain annotation\n");
    }
    finish_new_feature(c, faces, feature_tag, fcf);
    return 0;
}

int write_frames(const Fcf_Call& c, int* frame_row, int* text_line)
{
    Fcf_Faces faces;
    collect_faces(c, &faces);
    if (faces.ids.empty())
        return fall_back(c, "Error : Failure to identify tolerance feature for gco id %d\n");
    if (ask_tolerance_feature_type_ug(c.slots, c.count, faces.ids[0], &faces.zone,
                                      &faces.feature_type) != 0)
        return fall_back(c, "Error : Failure to identify tolerance feature type for gco id %d\n");
    int row = *frame_row, line = *text_line;
    const int decimal = decimal_point_of(*c.dim, line);
    if (line <= c.dim->ntext && split_frame_text(c.slots, c.id, line) != 0)
        return fall_back_failed(c, "Error - Memory Allocation error in create_fcf_ug for gco id "
                                   "%d\n");
    const int code = get_gdt_symbol_code(c.slots, c.id, line);
    if (code < 0 || map_gdt_characteristic_ug(code) < 0)
        return fall_back(c, "Error : Failure to identify tolerance type for gco id %d\n");
    Fcf_Records records;
    if (!build_frames(c, faces, code, &row, &line, &records))
        return fall_back_failed(c, "Error : Failure to build the FCF of gco id %d - written as a "
                                   "plain annotation\n");
    *frame_row = row;
    *text_line = line;
    set_decimal_point(decimal);
    set_text_preferences(c, line);
    return write_fcf(c, faces, records);
}

} // namespace

int create_fcf_ug(GCO_Data* slots, int count, int* ids, int index, int* frame_row, int* text_line)
{
    if (ids == nullptr || index < 0 || frame_row == nullptr || text_line == nullptr) return -1;
    const int id = ids[index];
    const auto* dim = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (dim == nullptr || *frame_row < 1 || *text_line < 1) {
        print_error_message("Error : No feature control frame at gco id %d\n", id);
        return -1;
    }
    try {
        return write_frames(Fcf_Call{slots, count, id, dim}, frame_row, text_line);
    } catch (const std::bad_alloc&) {
        print_error_message("Error - Memory Allocation error in create_fcf_ug for gco id %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        convert_gdt_relations_to_datums(slots, count, id);
        return -1;
    }
}
