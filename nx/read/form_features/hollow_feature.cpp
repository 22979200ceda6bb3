// A hollow into a shell primitive (26) of one thickness: NX's thickness made inward (negated,
// with the text multiply_expression builds), the faces it removed read while the model stands
// before it. Boundary and offset faces are not carried: the run says so, the shell is made.
#include <cstdlib>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/sketches.h"
#include "nx/read/features/blend_reading.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/face_operation_reading.h"
#include "nx/read/form_features/face_operations.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* NO_TEXT = "0.0";
// NX's thickness is the wall's outward; the shell's is inward.
constexpr double INWARD = -1.0;

// NX's hollow data, its arrays and texts given back when the holder goes.
struct Hollow_Data {
    UF_MODL_hollow_data_s data;
    Hollow_Data() = default;
    Hollow_Data(const Hollow_Data&) = delete;
    Hollow_Data& operator=(const Hollow_Data&) = delete;
    ~Hollow_Data()
    {
        UF_free(data.thickness);
        UF_free(data.pierced_faces);
        UF_free(data.boundary_faces);
        UF_free(data.offset_faces);
        UF_free_string_array(offset_texts(), data.offset_thicknesses);
    }
    int offset_texts() const
    {
        return data.offset_thicknesses != nullptr && data.offset_count > 0 ? data.offset_count : 0;
    }
};

void trace_hollow_data(const Hollow_Data& d)
{
    if (!nx_reader_environment.debug) return;
    const UF_MODL_hollow_data_s& h = d.data;
    print_debug_message("<FEAT> -   Hollow Data\n");
    print_debug_message("<FEAT> -   tol = %f, thickness = '%s'\n", h.tolerance,
                        h.thickness != nullptr ? h.thickness : "");
    print_debug_message("<FEAT> -   No. pierced faces = %d\n", h.pierced_count);
    print_debug_message("<FEAT> -   No. boundary faces = %d\n", h.boundary_count);
    print_debug_message("<FEAT> -   No. offset faces = %d\n", h.offset_count);
    for (int k = 0; k < d.offset_texts(); ++k)
        print_debug_message("<FEAT> - offset thickness face %d = %s\n", k,
                            h.offset_thicknesses[k] != nullptr ? h.offset_thicknesses[k] : "");
}

// The hollow data: traced, and what the shell cannot carry reported (the run's read status 1).
void check_hollow_data(const Face_Read& r)
{
    Hollow_Data d;
    if (report_uf_failure("UF_MODL_ask_hollow_data", UF_MODL_ask_hollow_data(r.feature, &d.data)) !=
        0)
        return;
    trace_hollow_data(d);
    const bool boundary = d.data.boundary_count > 0, offset = d.data.offset_count > 0;
    if (r.alone || (!boundary && !offset)) return;
    run_status.read_status = RUN_STATUS_FAILED;
    print_error_message(boundary ? "ERROR : HOLLOW boundary faces not yet supported\n"
                                 : "ERROR : HOLLOW offset faces not yet supported\n");
    print_error_message("ERROR : feature '%s' not fully processed\n", r.rec->fname.c_str());
}

// The removed faces, read while the hollow is suppressed.
void collect_pierced_faces(Face_Read* r, Face_Lists* faces)
{
    uf_list_p_t list = nullptr;
    roll_back(r, &list);
    Face_References refs;
    if (ask_face_references(r, &refs) == 0) {
        for (int k = 0; k < refs.count(); ++k)
            FEAT_TRACE("<FEAT> - ref_parents[%d] = %d\n", k, as_int(refs.tags[k]));
        read_reference_faces(r, refs, PIERCED_FACE, true, faces);
    }
    FEAT_TRACE("<FEAT> -   num_pierced_faces = %d\n", static_cast<int>(faces->ids.size()));
    undo_rollback(r, &list);
    for (int id : faces->ids) FEAT_TRACE("<FEAT> -   parent_face_id (gco id) = %d\n", id);
}

void free_shell(void* record)
{
    auto* shell = static_cast<GCO_Pshll*>(record);
    free_pshll(&shell);
}

bool make_shell(const Face_Read& r, Face_Lists& faces, Feature_Value thickness)
{
    FEAT_TRACE("<FEAT> -    creating hollow prim at gco id %d\n", *r.num_ents);
    Blend_Info info;
    if (info.info == nullptr) return false;
    info.lend_faces(faces.ids, faces.found);
    GCO_Pshll* shell =
        create_pshll(GCO_FEATURE_FULL, info.info, thickness, {0.0, NO_TEXT}, 0, nullptr);
    return place_face_primitive(r, PSOL_SHELL, shell, free_shell);
}

} // namespace

int read_hollow_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents)
{
    Face_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_face_read("hollow", feature, layer, idx, feat, count, slots, capacity, num_ents, &r,
                         &result))
        return result;
    check_hollow_data(r);
    // Parameters: the thickness.
    char* text = nullptr;
    if (report_uf_failure("Error calling UF_MODL_ask_hollow_parms",
                          UF_MODL_ask_hollow_parms(feature, NX_PARMS_EDIT, &text)) != 0) {
        UF_free(text);
        print_debug_message("<FEAT> - Error obtaining HOLLOW parameters for entity %d\n",
                            as_int(feature));
        return face_read_skipped(r);
    }
    FEAT_TRACE("<FEAT> -   Hollow Thickness = %s\n", text != nullptr ? text : "");
    const double value = evaluate_parameter_expression(text);
    // Without NX's text the product of nothing would read "-0": the shell has none either.
    char* inward = text == nullptr
                       ? nullptr
                       : multiply_expression(text, value, INWARD, nx_reader_environment.debug);
    const bool given = text != nullptr;
    UF_free(text);
    const Feature_Value thickness{given ? value * INWARD : 0.0,
                                  inward != nullptr ? inward : NO_TEXT};
    FEAT_TRACE("<FEAT> -   thick1 = %f\n", thickness.value);
    FEAT_TRACE("<FEAT> -   cthick1 = %s\n", thickness.exp);
    // References: the removed faces before the hollow (none are needed).
    Face_Lists faces;
    if (!r.alone) collect_pierced_faces(&r, &faces);
    const bool made = make_shell(r, faces, thickness);
    std::free(inward);
    return made ? face_read_made(r) : face_read_skipped(r);
}
