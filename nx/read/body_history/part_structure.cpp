// The part structure list: which body of which part and reference set holds which detail.
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"

namespace {

constexpr const char* NO_REFSET_NAME = "None";

bool in_part_structure_here(const char* part_name, tag_t body)
{
    if (nx_reader_state.current_part_name != part_name) return true;
    if (nx_reader_state.num_extract_body_solids <= 0) return false;
    for (const Extract_Body& x : nx_reader_state.extract_bodies)
        if (x.parent_body_id == static_cast<int>(body) &&
            x.extract_name.find("EXTRACT_BODY") != std::string::npos)
            return true;
    return false;
}

// Step 2 of a set: walks the list; false when an entry took the body (the mark cleared).
bool walk_part_struc(const char* part_name, tag_t body, const char* set, bool by_set, int* start,
                     int* end, int* detail_id, int* entry)
{
    std::vector<Part_Struc>& list = nx_reader_state.part_struc;
    for (size_t i = 0; i < list.size(); ++i) {
        Part_Struc& p = list[i];
        if (p.part_name != part_name) continue;
        if (p.start_ngco != -1) {
            *start = p.start_ngco;
            *end = p.end_ngco;
        }
        if (by_set && p.refset_name != set) continue;
        if (p.body_tag == static_cast<int>(body) || p.body_tag == -1) {
            const bool matched = p.body_tag == -1;
            p.body_tag = static_cast<int>(body);
            *entry = static_cast<int>(i);
            if (p.gco_detail_id != -1) {
                *detail_id = p.gco_detail_id;
                if (!matched)
                    print_debug_message("<FEAT> - detail %d already created\n", *detail_id);
            } else if (matched) {
                print_debug_message("<FEAT> - matching entry in part struc\n");
                print_debug_message("<FEAT> - but gco_detail_id = -1\n");
            } else {
                print_debug_message("<FEAT> - detail not yet created\n");
            }
            return false;
        }
    }
    return true;
}

} // namespace

int is_valid_refset_ug(const char* refset, const char* part)
{
    bool found = false;
    for (const Valid_Refset& v : nx_reader_state.valid_refsets)
        if (v.refset_name == refset && v.part_name == part) {
            found = true;
            break;
        }
    if (nx_read_debugging()) {
        print_debug_message("<INFO> - Refset '%s' in part '%s is ", refset, part);
        if (!found) print_message_continuation("NOT ");
        print_message_continuation("a valid refset\n");
    }
    return found ? 1 : 0;
}

void print_part_struc_ug()
{
    if (nx_reader_state.part_struc.empty()) return;
    print_debug_message(" Part struc\n");
    for (const Part_Struc& p : nx_reader_state.part_struc) {
        print_debug_message(" ipart->part_name = %s\n", p.part_name.c_str());
        print_debug_message(" ipart->refset_name = %s\n", p.refset_name.c_str());
        print_debug_message(" ipart->gco_detail_id = %d\n", p.gco_detail_id);
        print_debug_message(" ipart->occ_tag = %d\n", p.occ_tag);
        print_debug_message(" ipart->body_tag = %d\n", p.body_tag);
        print_debug_message(" ipart->start_ngco = %d\n", p.start_ngco);
        print_debug_message(" ipart->end_ngco = %d\n", p.end_ngco);
    }
    print_debug_message(" End Part struc\n");
}

int update_part_struc(const char* part_name, tag_t body, int first_gco, int num_refsets,
                      const char* const* refsets, int* detail_id, int* entry)
{
    *detail_id = -1;
    int start = first_gco, end = first_gco;
    if (!in_part_structure_here(part_name, body)) return 0;
    print_debug_message("<FEAT> - updating part struc, body tag = '%d'\n", body);
    const bool by_set = addin_options.assembly.ref_set != 0;
    bool any_valid = false;
    std::vector<char> valid(static_cast<size_t>(num_refsets > 0 ? num_refsets : 0), 0);
    for (int i = 0; by_set && i < num_refsets; ++i)
        any_valid |= (valid[i] = static_cast<char>(is_valid_refset_ug(refsets[i], part_name))) != 0;
    const char* none[] = {NO_REFSET_NAME};
    const bool use_none = by_set && !any_valid;
    const int sets = use_none ? 1 : num_refsets;
    *entry = -1;
    for (int i = 0; i < sets; ++i) {
        const char* set = use_none ? none[0] : refsets[i];
        if (by_set && !use_none && !nx_reader_state.valid_refsets.empty() && !valid[i]) continue;
        if (!walk_part_struc(part_name, body, set, by_set, &start, &end, detail_id, entry))
            continue;
        print_debug_message("<FEAT> - Adding part_name '%s' (refset '%s') to Part structure\n",
                            part_name, set);
        Part_Struc p;
        p.part_name = part_name;
        p.refset_name = by_set ? set : "";
        p.body_tag = static_cast<int>(body);
        p.start_ngco = start;
        p.end_ngco = end;
        nx_reader_state.part_struc.push_back(p);
        *entry = static_cast<int>(nx_reader_state.part_struc.size()) - 1;
    }
    if (*entry < 0) *entry = static_cast<int>(nx_reader_state.part_struc.size()) - 1;
    return 0;
}
