// Instance operations of a CSG solid's history: the earlier operation whose operand wrote the
// feature to repeat, and the circular or rectangular NX instance set that repeats it.
#include "nx/write/features/instances.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "maths/vecmath.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"

namespace {

// The file's own status for failures that carry no UF code; it must stay nonzero, because callers
// treat 0 alone as success.
constexpr int INSTANCE_FAILED = -1;

const GCO_Csol* csol_of(const GCO_Data* slots, int id)
{
    // The function is not given the entity count, so an id past the end of the slots is not caught
    // here; the caller must pass one that lies within the table.
    if (slots == nullptr || id < 0 || slots[id].header == nullptr) return nullptr;
    // The entity type is tested before the cast, because the slot's entity pointer does not itself
    // say which record it leads to.
    if (slots[id].header->entity_type != GCO_CSOL) return nullptr;
    return static_cast<const GCO_Csol*>(slots[id].entity);
}

// The instance primitive's record; null (with the error) when prim_id holds none.
const GCO_Pinst* pinst_of(GCO_Data* slots, int entity_count, int prim_id)
{
    // prim_type is checked before prim.pinst is read, since it tells which primitive the record
    // holds. feature_info is checked here as well, so the callers dereference it without a test of
    // their own.
    const auto* psol = feature_record<GCO_Psol>(slots, entity_count, prim_id, GCO_PSOL);
    if (psol != nullptr && psol->prim_type == PSOL_INSTANCE && psol->prim.pinst != nullptr &&
        psol->prim.pinst->feature_info != nullptr)
        return psol->prim.pinst;
    print_error_message("ERROR : gco id %d is not an INSTANCE primitive\n", prim_id);
    return nullptr;
}

// Tests only for a missing list; a list that exists but is empty passes.
bool has_feature_list(uf_list_p_t feature_list)
{
    if (feature_list != nullptr) return true;
    print_error_message("ERROR : The instanced feature made no NX feature to instance \n");
    return false;
}

void vec_to(const Vec3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Copies an NX feature name into the caller's buffer and releases it.
void take_name(char* name, char* buffer)
{
    // A longer name is cut to CSG_FEATURE_NAME_SIZE - 1 characters plus the terminator, so the
    // buffer needs that full size. With a null name the buffer keeps its old content.
    if (name != nullptr) std::snprintf(buffer, CSG_FEATURE_NAME_SIZE, "%s", name);
    UF_free(name);
}

// The pattern's dimension texts (malloc'd), released together.
struct Texts {
    // Starting from null lets the destructor free all four slots even when fewer were filled: the
    // circular set uses two, and free ignores the rest.
    char* t[4] = {nullptr, nullptr, nullptr, nullptr};
    Texts() = default;
    // Copying is barred because two copies would free the same texts.
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    ~Texts()
    {
        for (char* p : t) std::free(p);
    }
    // Checks the first n slots only, and n must not exceed 4. It is asked once after all texts are
    // built, so one test covers every allocation.
    bool made(int n) const
    {
        for (int k = 0; k < n; ++k)
            if (t[k] == nullptr) return false;
        return true;
    }
};

// Steps 1 to 3 of the circular set: the pattern's datum axis, traced and put into the list.
int add_pattern_axis(const GCO_Feature_Info& fi, uf_list_p_t feature_list)
{
    double from[3], to[3];
    vec_to(fi.location, from);
    // The axis runs from the pattern's location along x_dir: location (1, 2, 3) with x_dir (0, 0,
    // 1) ends at (1, 2, 3 + INSTANCE_AXIS_LENGTH).
    for (int k = 0; k < 3; ++k) to[k] = from[k] + INSTANCE_AXIS_LENGTH * fi.x_dir[k];
    tag_t axis = NULL_TAG, axis_feature = NULL_TAG;
    if (const int s = report_uf_failure("Failure to create fixed datum axis",
                                        UF_MODL_create_fixed_daxis(from, to, &axis));
        s != 0)
        return s;
    if (const int s = report_uf_failure("Failure to ask fixed datum axis feature",
                                        UF_MODL_ask_object_feat(axis, &axis_feature));
        s != 0)
        return s;
    // The name serves the trace alone, so failing to get it is reported but does not stop the
    // operation.
    if (axis_feature != NULL_TAG) {
        char* name = nullptr;
        report_uf_failure("Failure to ask fixed datum axis feature name",
                          UF_MODL_ask_feat_name(axis_feature, &name));
        if (name != nullptr)
            print_debug_message("<FEAT> : Fixed datum axis %s created for circular array\n", name);
        UF_free(name);
    }
    double origin[3], direction[3];
    // The axis is read back only when diagnosis is on, as the left test cuts off the call; a
    // failure here does not change the result.
    if (nx_write_settings.feat_diags != 0 &&
        report_uf_failure("Failure to ask fixed datum axis parms",
                          UF_MODL_ask_datum_axis_parms(axis, origin, direction)) == 0) {
        print_debug_message("<FEAT> : Fixed datum axis origin : %f %f %f \n", origin[0], origin[1],
                            origin[2]);
        print_debug_message("<FEAT> : Fixed datum axis direction : %f %f %f \n", direction[0],
                            direction[1], direction[2]);
    }
    // An axis no feature holds goes into the set itself, so that it is still taken along.
    const tag_t taken = axis_feature != NULL_TAG ? axis_feature : axis;
    // The caller's own list gains this entry, and it stays there even if creating the set fails
    // afterwards.
    return report_uf_failure("Failure to add datum axis to feature list",
                             UF_MODL_put_list_item(feature_list, taken));
}

// Step 1 of the linear set: the pattern's coordinate system at its location.
int pattern_csys(const GCO_Feature_Info& fi, tag_t* csys)
{
    double x[3], y[3], rows[9];
    vec_to(fi.x_dir, x);
    vec_to(fi.y_dir, y);
    // NX builds an orthonormal matrix from the two directions, so y_dir need not be exactly
    // perpendicular to x_dir.
    if (const int s =
            report_uf_failure("Failure to initialise matrix", UF_MTX3_initialize(x, y, rows));
        s != 0)
        return s;
    Mat3 axes{};
    // NX returns the axes as rows, while Mat3 here holds them as columns, hence the transposition:
    // rows[1], the y component of the X axis, lands in m[1][0].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) axes.m[r][c] = rows[3 * c + r];
    double origin[3];
    vec_to(fi.location, origin);
    return create_csys_ug(origin, axes, csys);
}

// Step 5 of the linear set: the WCS back, the temporary system gone unless kept for diagnosis.
void restore_wcs(tag_t saved, tag_t csys)
{
    // The old WCS goes back before the temporary system is deleted, so that the system is no
    // longer in use as the WCS when it goes. Failures are only reported, which leaves the caller's
    // status as it was.
    if (saved != NULL_TAG) report_uf_failure("Failure to reset WCS", UF_CSYS_set_wcs(saved));
    if (csys != NULL_TAG && nx_write_settings.feat_diags == 0)
        report_uf_failure("deleting temporary coordinate system", UF_OBJ_delete_object(csys));
}

int make_linear_set(const GCO_Pinst& p, uf_list_p_t feature_list, tag_t* feature)
{
    // Owns the four texts until the function returns, which is after NX has read them.
    Texts texts;
    texts.t[0] = make_expression_string_ug(p.count_x_exp, p.count_x);
    texts.t[1] = make_expression_string_ug(p.offset_x_exp, p.offset_x);
    texts.t[2] = make_expression_string_ug(p.count_y_exp, p.count_y);
    texts.t[3] = make_expression_string_ug(p.offset_y_exp, p.offset_y);
    // All four texts must exist before NX is called; those already made are freed by the
    // destructor on this way out.
    if (!texts.made(4)) {
        print_error_message("ERROR : no memory for the instance texts\n");
        return INSTANCE_FAILED;
    }
    return report_uf_failure("Failure to create instance feature",
                             UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, texts.t[0],
                                                        texts.t[1], texts.t[2], texts.t[3],
                                                        feature_list, feature));
}

// Steps 2 to 4 of the instance operation: each step runs; the last failing one's status.
int name_list_and_body(Csg_Operation_Record* record, tag_t feature, char* feature_name, tag_t* tag)
{
    // Holds the latest nonzero status, and a later success does not clear it. If asking the name
    // gives 5 and the other steps succeed, the result is 5 although the body tag has been set.
    int failed = 0;
    auto keep = [&failed](int s) {
        if (s != 0) failed = s;
        return s;
    };
    char* name = nullptr;
    if (keep(report_uf_failure("asking feature name", UF_MODL_ask_feat_name(feature, &name))) == 0)
        take_name(name, feature_name);
    else
        UF_free(name);
    // A reference, so a list created below is stored in the record itself; a list already there is
    // extended instead.
    uf_list_p_t& list = record->feature_lists[1];
    // After a failed creation the pointer is set back to null, which makes the next step skip the
    // insertion and keeps a bad list out of the record.
    if (list == nullptr &&
        keep(report_uf_failure("Failure to create feature list", UF_MODL_create_list(&list))) != 0)
        list = nullptr;
    if (list != nullptr)
        keep(report_uf_failure("Failure to add to feature list",
                               UF_MODL_put_list_item(list, feature)));
    tag_t body = NULL_TAG;
    // The caller's tag is written only on success; otherwise it keeps the NULL_TAG that
    // wr_instance_ug put there.
    if (keep(report_uf_failure("Failure to add to feature list",
                               UF_MODL_ask_feat_body(feature, &body))) == 0)
        *tag = body;
    return failed;
}

} // namespace

int find_instanced_feature(GCO_Data* slots, int csol_id, int feature_id, int current,
                           int* operation, int* operand)
{
    *operation = -1;
    *operand = -1;
    const GCO_Csol* csol = csol_of(slots, csol_id);
    // Only operations before the current one are searched: current 3 with 10 operations looks at
    // 0, 1 and 2. A missing solid or operation table gives 0, so the loop is skipped and the error
    // below is reported.
    const int last = csol != nullptr && csol->ops != nullptr ? std::min(current, csol->num_ops) : 0;
    for (int i = 0; i < last; ++i) {
        const Csg_Operation& op = csol->ops[i];
        // The earliest operation that uses the feature wins. If both operands name it, the left
        // one is reported, as operand 0.
        if (op.left != feature_id && op.right != feature_id) continue;
        *operation = i;
        *operand = op.left == feature_id ? 0 : 1;
        return 0;
    }
    // Both outputs are still -1 here, so the caller cannot mistake them for a location.
    print_error_message("ERROR : The instanced feature (%d) cannot be located \n", feature_id);
    return INSTANCE_FAILED;
}

int wr_instance_ug(GCO_Data* slots, int entity_count, Csg_Operation_Record* record,
                   uf_list_p_t feature_list, char* feature_name, tag_t* tag)
{
    *tag = NULL_TAG;
    // The second operand of the operation names the instance primitive.
    const int prim_id = record->operands[1];
    const GCO_Pinst* p = pinst_of(slots, entity_count, prim_id);
    if (p == nullptr) return INSTANCE_FAILED;
    tag_t feature = NULL_TAG;
    int status = INSTANCE_FAILED;
    if (p->inst_type == INSTANCE_CIRCULAR) {
        status = create_circular_instance_ug(slots, entity_count, prim_id, feature_list, &feature);
    } else if (p->inst_type == INSTANCE_RECTANGULAR) {
        status = create_linear_instance_ug(slots, entity_count, prim_id, feature_list, &feature);
    } else {
        // An unknown type ends here, before anything is made in NX or the record is touched.
        print_error_message("ERROR : Unknown INSTANCE type %d found", p->inst_type);
        return INSTANCE_FAILED;
    }
    // Naming and listing need a feature that exists, so a failed creation returns before the
    // record's list is changed.
    if (status != 0) return status;
    return name_list_and_body(record, feature, feature_name, tag);
}

int create_circular_instance_ug(GCO_Data* slots, int entity_count, int prim_id,
                                uf_list_p_t feature_list, tag_t* feature)
{
    *feature = NULL_TAG;
    // The primitive is looked up again by id, so this function also works when it is not called
    // through wr_instance_ug.
    const GCO_Pinst* p = pinst_of(slots, entity_count, prim_id);
    if (p == nullptr || !has_feature_list(feature_list)) return INSTANCE_FAILED;
    const GCO_Feature_Info& fi = *p->feature_info;
    // The axis must be in the list before the set is created from that same list below.
    if (const int s = add_pattern_axis(fi, feature_list); s != 0) return s;
    Texts texts;
    texts.t[0] = make_expression_string_ug(p->count_exp, p->count);
    texts.t[1] = make_expression_string_ug(p->angle_exp, p->angle);
    if (!texts.made(2)) {
        print_error_message("ERROR : no memory for the instance texts\n");
        return INSTANCE_FAILED;
    }
    double origin[3], axis[3];
    vec_to(fi.location, origin);
    // The rotation axis handed to NX is the same x_dir along which the datum axis was drawn.
    vec_to(fi.x_dir, axis);
    return report_uf_failure("Failure to create instance feature",
                             UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, axis,
                                                          texts.t[0], texts.t[1], feature_list,
                                                          feature));
}

int create_linear_instance_ug(GCO_Data* slots, int entity_count, int prim_id,
                              uf_list_p_t feature_list, tag_t* feature)
{
    *feature = NULL_TAG;
    const GCO_Pinst* p = pinst_of(slots, entity_count, prim_id);
    if (p == nullptr || !has_feature_list(feature_list)) return INSTANCE_FAILED;
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    // NX lays a linear set along the X and Y axes of the WCS, so the pattern's own system has to
    // be the WCS while the set is made.
    int status = pattern_csys(*p->feature_info, &csys);
    if (status == 0) status = report_uf_failure("Failure to ask WCS", UF_CSYS_ask_wcs(&saved));
    // If the system or the old WCS could not be had, there is nothing to put back; null makes
    // restore_wcs skip that step but still delete a system that was made.
    if (status != 0) saved = NULL_TAG;
    if (status == 0) status = report_uf_failure("Failure to set WCS", UF_CSYS_set_wcs(csys));
    if (status == 0) status = make_linear_set(*p, feature_list, feature);
    // Runs whether or not the steps above succeeded, so a failed set does not leave the pattern's
    // system as the WCS.
    restore_wcs(saved, csys);
    return status;
}
