// Chamfers of a chamfer operation, one ribbon of connected parent edges at a time; a double-offset
// chamfer, or an offset-angle one off 45 degrees, is checked against the primitive's reference
// faces and redone once with its offsets swapped when they lie on the wrong sides.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/form_features.h"
#include "nx/write/features/forms/form_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"
#include "runtime/solid_summary.h"

namespace {

// Offset-angle chamfers within this band about 45 degrees are the same either way round.
constexpr double SYMMETRIC_ANGLE_LOW = 44.9;
constexpr double SYMMETRIC_ANGLE_HIGH = 45.1;
constexpr double RIGHT_ANGLE = 90.0;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;

char* number_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.16g", value);
    return strdup(text);
}

// The three texts of one chamfer call; freed with it.
struct Chamfer_Texts {
    char* offset1 = nullptr;
    char* offset2 = nullptr;
    char* angle = nullptr;
    Chamfer_Texts() = default;
    Chamfer_Texts(const Chamfer_Texts&) = delete;
    Chamfer_Texts& operator=(const Chamfer_Texts&) = delete;
    ~Chamfer_Texts()
    {
        std::free(offset1);
        std::free(offset2);
        std::free(angle);
    }
    bool complete() const { return offset1 != nullptr && offset2 != nullptr && angle != nullptr; }
};

struct Chamfer_Run {
    Edge_Feature_Run r;
    GCO_Pchmf* record = nullptr;
    int subtype = NX_CHAMFER_SINGLE_OFFSET;
    bool refused = false; // a text did not fit NX's expression buffers
};

int chamfer_subtype(int type)
{
    return type == NX_CHAMFER_SINGLE_OFFSET || type == NX_CHAMFER_DOUBLE_OFFSET ||
                   type == NX_CHAMFER_OFFSET_ANGLE
               ? type
               : NX_CHAMFER_SINGLE_OFFSET;
}

void make_texts(const Chamfer_Run& c, Chamfer_Texts& t)
{
    const GCO_Pchmf& p = *c.record;
    t.offset1 = make_expression_string_ug(p.offset1_exp, p.offset1);
    if (c.subtype == NX_CHAMFER_OFFSET_ANGLE) {
        t.angle = make_expression_string_ug(p.angle_exp, p.angle);
        t.offset2 = number_text(0.0);
    } else {
        t.offset2 = make_expression_string_ug(p.offset2_exp, p.offset2);
        t.angle = number_text(0.0);
    }
}

bool needs_check(const Chamfer_Run& c)
{
    if (c.subtype == NX_CHAMFER_DOUBLE_OFFSET) return true;
    return c.subtype == NX_CHAMFER_OFFSET_ANGLE &&
           (c.record->angle < SYMMETRIC_ANGLE_LOW || c.record->angle > SYMMETRIC_ANGLE_HIGH);
}

int chamfer_edges(const Chamfer_Run& c, Chamfer_Texts& t, uf_list_p_t edges, tag_t* feature)
{
    *feature = NULL_TAG;
    if (!t.complete()) return -1;
    return report_uf_failure(
        "Failure to chamfer body",
        UF_MODL_create_chamfer(c.subtype, t.offset1, t.offset2, t.angle, edges, feature));
}

// The angle's name: what follows its expression's first "=", cut at a "//" comment, written
// back into the record's text (never longer than it was).
const char* angle_name(GCO_Pchmf& p)
{
    if (p.angle_exp == nullptr) return "";
    char* text = p.angle_exp;
    if (char* equals = std::strchr(text, '='); equals != nullptr)
        std::memmove(text, equals + 1, std::strlen(equals + 1) + 1);
    if (char* comment = std::strstr(text, "//"); comment != nullptr) *comment = '\0';
    return text;
}

// The texts of an offset-angle chamfer turned to its other side: the angle 90 - a and the first
// offset offset1 / tan(90 - a). False (the error written) when a text does not fit.
bool turn_angle_texts(Chamfer_Run& c, Chamfer_Texts& t)
{
    GCO_Pchmf& p = *c.record;
    const std::string name = angle_name(p);
    const std::string offset = p.offset1_exp != nullptr ? p.offset1_exp : "";
    const std::string angle_text = "90-(" + name + ")";
    const std::string offset_text = offset + "/tan(90-(" + name + "))";
    if (!expression_text_fits(angle_text.c_str(), c.r.prim_id) ||
        !expression_text_fits(offset_text.c_str(), c.r.prim_id))
        return false;
    const double turned = RIGHT_ANGLE - p.angle;
    std::free(t.angle);
    std::free(t.offset1);
    t.angle = make_expression_string_ug(angle_text.c_str(), turned);
    t.offset1 = make_expression_string_ug(offset_text.c_str(),
                                          p.offset1 / std::tan(turned * RADIANS_PER_DEGREE));
    return true;
}

// The flip of the ribbon's chamfer: CHAMFER_FLIP_SWAP when none was made.
int ribbon_flip(Chamfer_Run& c, int status, tag_t feature, int first, int length)
{
    if (status != 0 || feature == NULL_TAG) return CHAMFER_FLIP_SWAP;
    c.r.slots[c.r.prim_id].tg_id = static_cast<int32_t>(feature);
    int flip = CHAMFER_FLIP_UNDECIDED;
    check_chamfer_orientation_ug(c.r.slots, c.r.entity_count, c.r.prim_id, first, length, &flip);
    return flip;
}

// The ribbon's chamfer deleted and made again with the offsets swapped. The status of the second
// chamfer; *feature 0 when it was not made.
int redo_chamfer(Chamfer_Run& c, Chamfer_Texts& t, uf_list_p_t edges, tag_t* feature)
{
    if (*feature != NULL_TAG && report_uf_failure("Failure to delete chamfer feature before invert",
                                                  UF_OBJ_delete_object(*feature)) != 0)
        return -1; // the first chamfer stays, unchecked
    *feature = NULL_TAG;
    std::swap(t.offset1, t.offset2);
    if (c.subtype == NX_CHAMFER_OFFSET_ANGLE && !turn_angle_texts(c, t)) {
        c.refused = true;
        return -1;
    }
    return chamfer_edges(c, t, edges, feature);
}

// One ribbon's chamfer: made, checked, redone once when the check asks. Always continues.
bool chamfer_ribbon(Chamfer_Run& c, Edge_Selection& e, tag_t body, int first, int length)
{
    c.r.selected += e.count;
    if (e.count == 0) return true;
    Chamfer_Texts t;
    make_texts(c, t);
    tag_t feature = NULL_TAG;
    int status = chamfer_edges(c, t, e.list, &feature);
    if (needs_check(c) && ribbon_flip(c, status, feature, first, length) == CHAMFER_FLIP_SWAP) {
        const tag_t first_feature = feature;
        status = redo_chamfer(c, t, e.list, &feature);
        if (status != 0 && feature == first_feature && first_feature != NULL_TAG)
            return true; // not deleted: neither counted nor redone
    }
    if (status == 0) take_edge_feature(c.r, Edge_Feature_Kind::chamfer, feature, body);
    return true;
}

void file_failed_chamfer(const Chamfer_Run& c)
{
    const GCO_Pchmf& p = *c.record;
    print_debug_message("<FEAT> : Failure to create chamfer %d offset1 %s offset2 %s "
                        "offset_angle %s\n",
                        c.r.prim_id, p.offset1_exp != nullptr ? p.offset1_exp : "",
                        p.offset2_exp != nullptr ? p.offset2_exp : "",
                        p.angle_exp != nullptr ? p.angle_exp : "");
    print_debug_message("<FEAT> : Reference edges will be filed as red curves\n");
    file_reference_edges_ug(c.r.slots, c.r.prim_id);
}

} // namespace

int create_chamfer_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                              const tag_t* bodies, Csg_Outcome* summary, tag_t* feature)
{
    tag_t own_feature = NULL_TAG;
    if (feature == nullptr) feature = &own_feature;
    *feature = NULL_TAG;
    const GCO_Psol* psol = edge_feature_primitive(slots, entity_count, prim_id, PSOL_CHAMFER);
    if (psol == nullptr) return -1;
    Csg_Outcome own_summary;
    Csg_Outcome& counts = summary != nullptr ? *summary : own_summary;
    Chamfer_Run c;
    c.r = start_edge_feature_run(slots, entity_count, prim_id, psol, feature);
    c.record = psol->prim.pchmf;
    c.subtype = chamfer_subtype(c.record->chamfer_type);
    for (int i = 0; bodies != nullptr && i < body_count; ++i)
        for_each_ribbon(c.r, bodies[i], i, [&](Edge_Selection& e, int first, int length) {
            return chamfer_ribbon(c, e, bodies[i], first, length);
        });
    // A text refused is a failure even where other ribbons were chamfered.
    if (c.refused && c.r.made > 0) c.r.result = -1;
    const Edge_Feature_Counters counters = {&counts.chamfers_ok, &counts.chamfers_failed,
                                            &counts.chamfers_problem};
    if (finish_edge_feature_run(c.r, counters) != 0) file_failed_chamfer(c);
    return c.r.result;
}
