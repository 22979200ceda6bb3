// The drawing patterns met while the drawings are read, kept in order, and their hand-over to
// the pattern parts' reader after the drawings pass.
#include "nx/read/drawings/pattern_info.h"

#include <string>

#include "addin/options/addin_settings.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The parameters uc5822 gives: the orientation by rows, the origin, the scale.
constexpr int PATTERN_ORIENTATION_VALUES = 9;
// The 13 values lie as 0 to 8 orientation, 9 to 11 origin and 12 scale.
constexpr int PATTERN_ORIGIN_AT = 9;
constexpr int PATTERN_SCALE_AT = 12;
// The pattern parts' reader takes a part name without its file ending, and status 1 for a
// pattern part that is not where it was placed from.
constexpr const char* PATTERN_PART_ENDING = ".prt";
constexpr int PATTERN_RECORD_AVAILABLE = 0;
constexpr int PATTERN_RECORD_NOT_AVAILABLE = 1;

// A singly linked list that owns its nodes. Head and tail are either both null or both set, and
// the tail's next is null.
struct Pattern_List {
    Pattern_Info* head = nullptr;
    Pattern_Info* tail = nullptr;
};

// The one list of the run, built at the first call and shared by the functions below.
Pattern_List& the_list()
{
    static Pattern_List list;
    return list;
}

// The layer comes as its own argument because Pattern_Info does not keep it.
void dump_pattern(const Pattern_Info& p, int layer)
{
    print_debug_message("Pattern name = %s\n", p.name.c_str());
    print_debug_message("Pattern part = %s\n", p.part_name.c_str());
    print_debug_message("View Dep     = %d\n", p.view_dep);
    print_debug_message("Layer        = %d\n", layer);
    print_debug_message("Status       = %d\n", p.status);
    const double* m = p.orientation;
    print_debug_message("Pattern Orientation = %f %f %f \n", m[0], m[1], m[2]);
    print_debug_message("                    = %f %f %f \n", m[3], m[4], m[5]);
    print_debug_message("                    = %f %f %f \n", m[6], m[7], m[8]);
    print_debug_message("Pattern Origin      = %f %f %f \n", p.origin[0], p.origin[1], p.origin[2]);
    print_debug_message("Pattern Scale       = %f \n", p.scale);
}

// Cuts the ending only when a name remains before it: "plate.prt" gives "plate", while ".prt"
// alone and "plate.PRT" come back unchanged.
std::string without_ending(const std::string& part)
{
    const std::string ending = PATTERN_PART_ENDING;
    if (part.size() > ending.size() &&
        part.compare(part.size() - ending.size(), ending.size(), ending) == 0)
        return part.substr(0, part.size() - ending.size());
    return part;
}

// The drawing's tag travels in view_id and the view's in view_value; drawing_units is not handed
// over.
Nx_Pattern_Record record_of(const Pattern_Info& p)
{
    Nx_Pattern_Record r;
    r.pattern_name = p.name;
    r.part_name = without_ending(p.part_name);
    r.view_dependent = p.view_dep;
    // NX_PATTERN_RETRIEVED alone becomes 0; every other status becomes 1.
    r.status =
        p.status == NX_PATTERN_RETRIEVED ? PATTERN_RECORD_AVAILABLE : PATTERN_RECORD_NOT_AVAILABLE;
    for (int i = 0; i < PATTERN_ORIENTATION_VALUES; ++i) r.orientation[i] = p.orientation[i];
    for (int i = 0; i < 3; ++i) r.origin[i] = p.origin[i];
    r.scale = p.scale;
    r.view_value = static_cast<int>(p.view_tag);
    r.view_name = p.view_name;
    r.view_id = static_cast<int>(p.drawing_tag);
    return r;
}

} // namespace

// The list keeps ownership, so the pointer is good only until the list is cleared, which
// process_ug_patterns also does.
Pattern_Info* pattern_info_list()
{
    return the_list().head;
}

void clear_pattern_info_list()
{
    Pattern_List& list = the_list();
    for (Pattern_Info* p = list.head; p != nullptr;) {
        // Read before the delete, since the node's link goes with it.
        Pattern_Info* next = p->next;
        delete p;
        p = next;
    }
    // Both ends must be reset: a tail left behind would make the next append write into a deleted
    // node.
    list.head = list.tail = nullptr;
}

int RD_pattern_info_UG(tag_t pattern, const char* view_name, tag_t view, tag_t drawing, int units)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    char part[MAX_FSPEC_BUFSIZE] = "";
    int view_dep = 0, layer = 0, status = 0;
    double values[NX_PATTERN_PARAMETER_COUNT] = {};
    const int result = uc5822(pattern, name, part, &view_dep, &layer, &status, values);
    if (result != 0) {
        print_error_message("Error %d trying to obtain pattern information tag= %d\n", result,
                            static_cast<int>(pattern));
        run_status.read_status = RUN_STATUS_FAILED;
        return result;
    }
    // Made only after uc5822 has succeeded, so a failed pattern leaves the list as it was.
    auto* p = new Pattern_Info;
    p->name = name;
    p->part_name = part;
    p->view_dep = view_dep;
    p->status = status;
    for (int i = 0; i < PATTERN_ORIENTATION_VALUES; ++i) p->orientation[i] = values[i];
    for (int i = 0; i < 3; ++i) p->origin[i] = values[PATTERN_ORIGIN_AT + i];
    p->scale = values[PATTERN_SCALE_AT];
    p->view_tag = view;
    p->view_name = view_name != nullptr ? view_name : "";
    p->drawing_tag = drawing;
    p->drawing_units = units;
    if (addin_options.run.rddim_diags != 0) dump_pattern(*p, layer);
    // Appending goes through the tail's next, or through head when the list is empty, which keeps
    // the order met without walking the list.
    Pattern_List& list = the_list();
    (list.tail != nullptr ? list.tail->next : list.head) = p;
    list.tail = p;
    return 0;
}

int process_ug_patterns()
{
    // The records are added behind those already in nx_reader_state.patterns, which is not emptied
    // here.
    for (const Pattern_Info* p = the_list().head; p != nullptr; p = p->next)
        nx_reader_state.patterns.push_back(record_of(*p));
    // Emptied once handed over, so that a second call does not pass the same patterns on again.
    clear_pattern_info_list();
    return 0;
}
