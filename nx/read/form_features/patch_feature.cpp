// A PATCH into the CSG solid's sew operand: its tool sheet body's open solid (read before, or
// read now through the kernel), and the side the reverse flag keeps as sew 18 or 19.
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/features/kernel_reads.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/trim_patch.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_form_parms.h"

namespace {

constexpr int SLOT_NOT_FOUND = -1;

// The first slot in use whose he_id is the sheet's tag; none for no sheet (a he_id of 0 names
// no NX object).
int sheet_slot(const GCO_Data* slots, int num_ents, tag_t sheet)
{
    for (int id = 0; sheet != NULL_TAG && id < num_ents; ++id)
        if (slots[id].he_id == as_int(sheet)) return id;
    return SLOT_NOT_FOUND;
}

} // namespace

int read_patch_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents, int* ps_status, int colour,
                       int* operation)
{
    if (feat == nullptr || idx < 0 || idx >= count || operation == nullptr ||
        !block_in_use(slots, num_ents, capacity)) {
        print_error_message("<FEAT> - Error - PATCH %d read without its record\n", as_int(feature));
        return FEATURE_READ_FAILED;
    }
    tag_t target = NULL_TAG, sheet = NULL_TAG;
    int reverse = 0;
    if (const int status =
            report_uf_failure("failure to ask patch body parms",
                              UF_MODL_ask_patch_body_parms(feature, &target, &sheet, &reverse));
        status != 0)
        return status;
    int slot = sheet_slot(slots, *num_ents, sheet);
    if (slot == SLOT_NOT_FOUND) {
        print_debug_message("<FEAT> : Processing sheet body %d) into gco\n", as_int(sheet));
        int read = -1;
        {
            const Face_Read_Mode mode;
            read = RD_ps_solid_UG(sheet, layer, slots, capacity, num_ents, ps_status, colour);
        }
        if (read != 0) {
            print_error_message("ERROR : %d reading patch tool sheet %d via PS)\n", read,
                                as_int(sheet));
            return FEATURE_READ_FAILED;
        }
        slot = sheet_slot(slots, *num_ents, sheet);
    }
    feat[idx].gco_id = slot;
    FEAT_TRACE("<FEAT> : Patch tool sheet is opensol at gco id %d\n", slot);
    *operation = reverse == 0 ? CSG_SEW_POSITIVE : CSG_SEW_NEGATIVE;
    return FEATURE_READ;
}
