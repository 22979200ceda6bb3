// The full walk of one part: its children walked first, then its own entities read, its
// components placed as dittos and its detail made (or, at the top, every detail's members marked
// as generators). The steps are in assembly_walk_*.cpp.
#include "nx/read/assemblies/assembly_walk.h"

#include <cstring>

#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Assembly_Walk_Services assembly_walk_services;

void report_walk_part_failure(const char* part_name, tag_t part, int last_nx_error)
{
    print_read_message("Part %s Tag %d", part_name, static_cast<int>(part));
    if (last_nx_error == 0) {
        print_message_continuation("\n");
    } else {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        if (UF_get_fail_message(last_nx_error, message) != 0 || message[0] == '\0')
            std::strcpy(message, "Unable to obtain UF error message");
        print_message_continuation(" Error code %d, %s\n", last_nx_error, message);
    }
    run_status.read_status = RUN_STATUS_FAILED;
}

namespace {

// Steps 1 to 12; the call's result.
int walk_part(Walk_Call* call)
{
    if (!set_up_walk(call)) return WALK_FAILED;
    select_walk_instances(call);
    if (!walk_child_parts(call)) return WALK_FAILED;
    if (!read_walk_part(call)) return call->result;
    // A ditto the pass could not make is a component lost: the part's walk fails.
    if (!make_walk_dittos(call)) return WALK_FAILED;
    if (!finish_walk_part(call)) return WALK_FAILED;
    return call->result;
}

} // namespace

int process_assembly_tag(const char* part_path, tag_t part_occ, tag_t holder, GCO_Block* block,
                         const char* refset, const char* arrangement_name, tag_t arrangement)
{
    if (nx_reader_environment.routine_tracing)
        print_debug_message("DEBG : Begin process_assembly_tag\n");
    Walk_Call call;
    call.part_path = part_path != nullptr ? part_path : "";
    call.part_occ = part_occ;
    call.holder = holder;
    call.block = block;
    call.refset = refset != nullptr ? refset : WALK_REFSET_NONE;
    call.arrangement_given = arrangement_name != nullptr;
    if (call.arrangement_given) call.arrangement_name = arrangement_name;
    call.arrangement = arrangement;
    const int result = block == nullptr ? WALK_FAILED : walk_part(&call);
    if (result != 0) report_walk_part_failure(call.part_path.c_str(), call.part, call.last_nx_error);
    if (nx_reader_environment.routine_tracing)
        print_debug_message("DEBG : End process_assembly_tag [%d]\n", result);
    return result;
}
