// What the five region readers share: the region and its builder opened and ended, the kind
// checked, the associated objects and curves logged, the record's slot, the set name, and NX's
// and other exceptions written.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The texts of one reader (exception texts end before the tag).
struct Region_Reader_Texts {
    const char* routine;    // its name: the room check's
    const char* other_kind; // a region of a kind the reader does not take
    const char* nx_exception;
    const char* other_exception;
    bool other_exception_ends_line; // "\n" after the other exception's tag
};

// The region of the tag and a builder for it; the builder destroyed with this, on every way out.
struct Region_Open {
    Region_Open() = default;
    Region_Open(const Region_Open&) = delete;
    Region_Open& operator=(const Region_Open&) = delete;
    ~Region_Open();
    NXOpen::Annotations::Region* region = nullptr;
    NXOpen::Annotations::RegionBuilder* builder = nullptr;
    int type = -1; // the builder's RegionBuilder::Types
};

// Opens the display part's region of the tag and reads its builder's kind. False, the reader's
// line for another kind written on the error channel, when the object is no region or accepts(kind)
// is false. NX's exceptions pass.
bool open_region_of_kind(tag_t tag, const Region_Reader_Texts& texts, bool (*accepts)(int kind),
                         Region_Open* open);

// The associated objects' count and tags on the debug channel (each non-null one's type asked).
void log_region_associated_objects(NXOpen::Annotations::Region* region);

// One boundary or hatch curve as the readers take it.
struct Region_Curve {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0; // NX's, 0 when not asked or refused
};
// A step on one curve: false stops the walk (no room left).
using Region_Curve_Step = std::function<bool(const Region_Curve&)>;

enum class Region_List { boundary, hatch };
// The region's boundary or hatch curves, their count logged.
std::vector<NXOpen::Curve*> region_curves(NXOpen::Annotations::Region* region, Region_List list);
// Each curve of the list logged with its index, tag, type and subtype, then handed to the step.
// False when a step stopped the walk.
bool walk_region_curves(const std::vector<NXOpen::Curve*>& curves, Region_List list,
                        const Region_Curve_Step& step);
// The boundary curves walked before the hatch curves are asked for (the cylindrical and planar
// readers' order). False when a step stopped the walk.
bool walk_boundary_then_hatch(NXOpen::Annotations::Region* region, const Region_Curve_Step& step);

// 99 (rendered) for the PMI read modes 1 and 3, else 0 (cross hatching).
int region_record_sub_type();
// The tolerance of the line, arc and plane tests: 0.01 mm in model units.
double region_tolerance();

// The record into slots[*gco_id], which must lie in the block: he_id the region's tag, a header
// with the region's layer (the slot before's when NX cannot give it) and *gco_id advanced;
// *status the display properties' status. False, nothing stored, the record still the caller's
// and the read status set, when memory runs out.
bool register_region_record(tag_t region, GCO_Dimension2* record, GCO_Data* slots, int* gco_id,
                            int* status);

// The SET value (format with the first gco id) on the entities from first up to end.
void add_region_set_name(GCO_Data* slots, int first, int end, const char* format);

// The reader's exception lines on standard output; an exception loses what the region held
// further, so the read status is set.
void report_region_nx_exception(const Region_Reader_Texts& texts, tag_t tag,
                                const NXOpen::NXException& e);
void report_region_other_exception(const Region_Reader_Texts& texts, tag_t tag);

// The read, its exceptions ended here and written.
inline void run_region_read(const Region_Reader_Texts& texts, tag_t tag,
                            const std::function<void()>& read)
{
    try {
        read();
    } catch (const NXOpen::NXException& e) {
        report_region_nx_exception(texts, tag, e);
    } catch (...) {
        report_region_other_exception(texts, tag);
    }
}

// Whether the reader was given a block and a gco id to read into.
inline bool region_arguments_usable(const GCO_Data* slots, const int* gco_id)
{
    return slots != nullptr && gco_id != nullptr && *gco_id >= 0;
}
