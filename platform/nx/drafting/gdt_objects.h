// What the GD&T calls share (gdt_records.cpp): the checks of the records callers hand in, their
// copies into what an object keeps, and the GD&T objects a tag must name. Every check answers 0
// or the status that refuses the call before anything is made.
#pragma once

#include "platform/nx/core/call.h"
#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf_gdt.h"

#include <string>
#include <vector>

namespace nx::gdt {

// A display record: counts 0..NX_GDT_DISPLAY_VALUES_MAX with their lists. A null record is none.
int check_display(const UF_GDT_display_s* display);
Gdt_Display copy_display(const UF_GDT_display_s* display);

// A name, label or appended line: null is "", at most NX_GDT_TEXT_MAX characters.
int check_text(const char* text);
std::string copy_text(const char* text);

// An alive solid face of the part.
bool is_face_of(const Part& part, tag_t face);

// A tolerance feature record over faces of the part: at least min_faces distinct live faces (a
// multiple datum's feature has none), a name record, a feature type, option 0 or
// UF_GDT_ALL_OVER_OPTION, a display record and face sets of the feature's own faces.
int check_feature(const Part& part, const UF_GDT_feature_s* feature, int min_faces);
// A new tolerance feature of the part, what the record holds copied; null without tags.
Object* new_feature(Part& part, const UF_GDT_feature_s& feature);

// An FCF record: a characteristic, 1..NX_GDT_FRAMES_MAX frames, each with a tolerance, live
// datums in its references and a display record.
int check_fcf(const UF_GDT_fcf_s* fcf);
// A new FCF of the feature (its tag added to the feature's FCFs, a geometric tolerance to its
// types); null without tags.
Object* new_fcf(Part& part, Object& feature, const UF_GDT_fcf_s& fcf);

int check_size(const UF_GDT_size_s* size);
Gdt_Size copy_size(const UF_GDT_size_s& size);

// The alive object of the tag in the work part: a tolerance feature, one carrying a datum
// identifier, a datum (identifier or multiple), an FCF, a smart point; null with
// NX_status_bad_tag.
Object* live_feature(tag_t tag, int* status);
Object* live_identifier(tag_t tag, int* status);
Object* live_datum(tag_t tag, int* status);
Object* live_fcf(tag_t tag, int* status);
Object* live_smart_point(tag_t tag, int* status);

// The work part; null with NX_status_no_work_part.
Part* gdt_part(int* status);

// The target records the parameter calls handed out and UF_GDT_free has not taken back, by
// block: their kind (UF_GDT_TARGET_*_KIND), -1 for a block that is none (defined with the calls,
// annotations/gdt_target_queries.cpp).
void keep_target_record(const void* block, int kind);
int target_record_kind(const void* block);
void forget_target_record(const void* block);

// Tags as the journal writes them.
std::vector<int> tag_values(const tag_t* tags, int count);

} // namespace nx::gdt
