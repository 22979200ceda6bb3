// RD_drafting_region_UG and get_pmi_region_data: a PMI region accepted by its subtype and handed
// to the reader of its kind, under an undo mark that is gone back to and deleted whatever the
// reader or NX does.
#include "nx/read/pmi/walks/drafting_regions.h"

#include <iostream>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/curve_pmi/region_readers.h"
#include "nx/read/pmi/pmi_readers.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

Pmi_Region_Reader reader_for(int type)
{
    const bool pcurves = addin_options.view.pmi_pcurves != 0;
    switch (type) {
    case NXA::RegionBuilder::TypesCylindrical: return pmi_region_readers.cylindrical;
    case NXA::RegionBuilder::TypesArbitrary:
        return pcurves ? pmi_region_readers.arbitrary_pcurves : pmi_region_readers.arbitrary_lines;
    default: return pcurves ? pmi_region_readers.rectangular_pcurves : pmi_region_readers.planar;
    }
}

// The undo mark of the read: gone back to and deleted when the read ends, however it ends.
class Region_Mark {
public:
    explicit Region_Mark(NXOpen::Session* session)
        : session_(session),
          id_(session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, PMI_REGION_UNDO_MARK))
    {}
    Region_Mark(const Region_Mark&) = delete;
    Region_Mark& operator=(const Region_Mark&) = delete;
    // Deleted without going back (nothing was done under it).
    void drop()
    {
        held_ = false;
        session_->DeleteUndoMark(id_, PMI_REGION_UNDO_MARK);
    }
    void undo_and_drop()
    {
        held_ = false;
        try {
            session_->UndoToMarkWithStatus(id_, PMI_REGION_UNDO_MARK);
        } catch (...) {
            session_->DeleteUndoMark(id_, PMI_REGION_UNDO_MARK);
            throw;
        }
        session_->DeleteUndoMark(id_, PMI_REGION_UNDO_MARK);
    }
    // An exception on the way: the part is still given back and the mark deleted.
    ~Region_Mark()
    {
        if (!held_) return;
        try {
            session_->UndoToMarkWithStatus(id_, PMI_REGION_UNDO_MARK);
        } catch (...) {}
        try {
            session_->DeleteUndoMark(id_, PMI_REGION_UNDO_MARK);
        } catch (...) {}
    }

private:
    NXOpen::Session* session_;
    NXOpen::Session::UndoMarkId id_;
    bool held_ = true;
};

// Ends the builder whatever happens after it was made.
struct Builder_End {
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

int read_region(tag_t tag, GCO_Data* slots, int* gco_id)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::Part* part = session->Parts()->Display();
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_not_part);
    Region_Mark mark(session);
    auto* region = dynamic_cast<NXA::Region*>(NXOpen::NXObjectManager::Get(tag));
    if (region == nullptr) {
        mark.drop();
        return -1;
    }
    Builder_End end{part->PmiManager()->PmiRegions()->CreateRegionBuilder(region)};
    const int type = static_cast<NXA::RegionBuilder*>(end.builder)->Type();
    const int result = reader_for(type)(tag, slots, gco_id);
    mark.undo_and_drop();
    return result;
}

} // namespace

Pmi_Region_Readers default_pmi_region_readers()
{
    return {get_cylindrical_region_data, get_arbitrary_region_data,
            get_arbitrary_region_data_pcurves, get_planar_region_data,
            get_rectangular_region_data_pcurves};
}
Pmi_Region_Readers pmi_region_readers = default_pmi_region_readers();

int get_pmi_region_data(tag_t tag, GCO_Data* slots, int* gco_id)
{
    try {
        return read_region(tag, slots, gco_id);
    } catch (const NXOpen::NXException& e) {
        print_info_message("INFO : 'Error' Exception thrown in 'get_pmi_region_data' for tag %d "
                           "Message : %s Code : %d\n",
                           static_cast<int>(tag), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thrown for PMI Region Tag " << tag << std::endl;
    }
    // Whatever the region would have given past the exception is lost: the run says so.
    run_status.read_status = RUN_STATUS_FAILED;
    return 0;
}

int RD_drafting_region_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    if (subtype != NX_READ_DRAFTING_REGION_SUBTYPE) {
        print_error_message(
            "INFO : UF_drafting_region_subtype supported only (this type = %d) - contact "
            "Veltrano\n",
            subtype);
        return -1;
    }
    if (slots == nullptr || counter == nullptr) return -1;
    const int start = *counter;
    slots[start].entity = nullptr;
    const int result = get_pmi_region_data(tag, slots, counter);
    const GCO_Data& first = slots[start];
    if (*counter > start && result == 0 && addin_options.run.rddim_diags != 0 &&
        first.header != nullptr && first.header->entity_type == GCO_DIMENSION2)
        print_dimension2(static_cast<const GCO_Dimension2*>(first.entity));
    return 0;
}
