// A PMI annotation against the views it is shown in, and the annotation its origin is aligned
// with.
#include "nx/read/pmi/stroking/view_orientation.h"

#include <cstdio>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// The other annotation of an aligned origin, when it is one a stroked reader can measure.
struct Aligned_With {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0;
    int alignment = 0;
};

bool find_aligned_with(tag_t annotation, Aligned_With* with)
{
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    if (a == nullptr || !a->HasAssociativeOrigin()) return false;
    NXOpen::Point3d origin{};
    const NXA::AssociativeOriginData data = a->GetAssociativeOrigin(&origin);
    if (data.OtherAnnotation == nullptr) return false;
    with->tag = data.OtherAnnotation->Tag();
    print_debug_message("INFO : offset Tag = %d\n", static_cast<int>(with->tag));
    if (data.OriginType != NXA::AssociativeOriginTypeAtAPoint ||
        data.AlignmentPosition != PMI_ORIGIN_ALIGNED)
        return false;
    if (UF_OBJ_ask_type_and_subtype(with->tag, &with->type, &with->subtype) != 0) return false;
    with->alignment = data.AlignmentPosition;
    return with->type == UF_drafting_entity_type || with->type == UF_dimension_type;
}

// The PMI pcurves setting off while the guard lives: without pcurves a stroked reader stores
// the record alone, so one scratch slot holds it.
struct Pcurves_Off {
    int kept = addin_options.view.pmi_pcurves;
    Pcurves_Off() { addin_options.view.pmi_pcurves = 0; }
    ~Pcurves_Off() { addin_options.view.pmi_pcurves = kept; }
    Pcurves_Off(const Pcurves_Off&) = delete;
    Pcurves_Off& operator=(const Pcurves_Off&) = delete;
};

// A slot of no block, emptied when the guard goes.
struct Scratch_Slot {
    GCO_Data slot{};
    Scratch_Slot()
    {
        slot.he_id = -1;
        slot.tg_id = -1;
        slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, GCO_REALM_MODEL,
                                           DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    }
    ~Scratch_Slot() { remove_gco_entity(&slot, 0); }
    Scratch_Slot(const Scratch_Slot&) = delete;
    Scratch_Slot& operator=(const Scratch_Slot&) = delete;
};

// The other annotation read by its stroked reader into a scratch slot: its extents, 0 when the
// record holds them.
int stroked_extents(const Aligned_With& with, double extents[GCO_DIM_EXTENTS_VALUES])
{
    const Pcurves_Off pcurves_off;
    Scratch_Slot scratch;
    if (scratch.slot.header == nullptr) return -1;
    const Nx_Pmi_Reader reader = with.type == UF_drafting_entity_type
                                     ? nx_pmi_readers.drafting_aid2_stroke
                                     : nx_pmi_readers.dimension2_stroke;
    int counter = 0;
    if (reader(with.tag, with.subtype, &scratch.slot, &counter) != 0 ||
        scratch.slot.entity == nullptr)
        return -1;
    return get_dim_extents_attribute(scratch.slot.attributes, extents) == 1 ? 0 : -1;
}

} // namespace

int check_pmi_aligned_origin(tag_t annotation, tag_t* offset_annotation, int* alignment,
                             double extents[8])
{
    if (offset_annotation == nullptr || alignment == nullptr || extents == nullptr) return -1;
    tag_t work_view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_view));
    try {
        Aligned_With with;
        if (!find_aligned_with(annotation, &with) || stroked_extents(with, extents) != 0) return -1;
        *offset_annotation = with.tag;
        *alignment = with.alignment;
        return 0;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'check_pmi_aligned_origin' for tag %d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(annotation), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d\n",
                    static_cast<int>(annotation));
    }
    return -1;
}
