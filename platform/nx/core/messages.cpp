// The failure texts: one for each status of nx_tokens.h.
#include "platform/nx/core/messages.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_labels.h"

#include <cstring>

namespace {

struct Status_Text {
    int status;
    const char* text;
};

constexpr Status_Text status_texts[] = {
    {UF_ATTR_reserved_title, "The attribute title is reserved"},
    {UF_ATTR_several_values, "The attribute holds more than one value"},
    {NX_status_not_initialized, "The NX session is not initialized"},
    {NX_status_bad_tag, "The tag is not that of an alive object"},
    {NX_status_null_argument, "A required argument is null"},
    {NX_status_bad_value, "A value is out of its range"},
    {NX_status_wrong_type, "The object is not of a type this call takes"},
    {NX_status_name_too_long, "The name is too long"},
    {NX_status_no_work_part, "There is no work part"},
    {NX_status_file_missing, "The part file does not exist or cannot be read"},
    {NX_status_file_damaged, "The part file is damaged"},
    {NX_status_file_write, "The part file could not be written"},
    {NX_status_file_exists, "The part file exists already"},
    {NX_status_part_loaded, "A part of that name or identity is loaded"},
    {NX_status_part_modified, "The part is modified"},
    {NX_status_not_found, "Not found"},
    {NX_status_no_kernel_entity, "The object has no kernel entity"},
    {NX_status_bad_fault_list, "The fault list does not parse"},
    {NX_status_kernel_failed, "The kernel session could not be started"},
    {NX_status_not_displayable, "The object is not displayable"},
    {NX_status_tags_exhausted, "No more tags can be given"},
    {NX_status_bad_index, "The attribute index is neither -3 nor the next of the array"},
    {NX_status_session_running, "The NX session runs already"},
    {NX_status_not_part, "The tag is not that of a loaded part"},
    {NX_status_in_use, "An alive object refers to the object"},
    {NX_status_no_memory, "Memory ran out"},
    {NX_status_bad_partition, "The kernel partition could not be made or is not a loaded part's"},
    {NX_status_attribute_locked, "The attribute is locked"},
    {NX_status_not_built, "The call is not built yet"},
    {NX_status_sketch_active, "Another sketch is active"},
    {NX_status_no_active_sketch, "No sketch is active"},
    {NX_status_in_other_sketch, "The object belongs to another sketch"},
    {NX_status_reorder_refused, "The feature cannot be moved after the target"},
    {NX_status_form_failed, "The form feature cannot be made on the body"},
    {NX_status_parent_suppressed, "The feature has a suppressed parent"},
    {NX_status_no_axis_parms, "The parameters of the datum axis cannot be given"},
    {NX_CONSISTENCY_INSIDE_OUT, "The body is inside out"},
    {NX_CONSISTENCY_FACE_SELF_INTERSECTS, "A face intersects itself"},
    {NX_CONSISTENCY_GEOMETRY_SELF_INTERSECTS, "A curve or surface intersects itself"},
    {NX_CONSISTENCY_DEGENERATE, "A curve or surface is degenerate"},
    {NX_CONSISTENCY_BAD_GEOMETRY, "A curve or surface is invalid"},
    {NX_CONSISTENCY_FACE_FACE, "Two faces are inconsistent with each other"},
    {NX_CONSISTENCY_VERTEX_NOT_ON_CURVE, "A vertex is not on its edge's curve"},
    {NX_CONSISTENCY_VERTICES_TOUCH, "Two vertices touch"},
    {NX_CONSISTENCY_VERTEX_NOT_ON_SURFACE, "A vertex is not on its face's surface"},
    {NX_CONSISTENCY_EDGE_NOT_ON_SURFACE, "An edge is not on its face's surface"},
    {NX_CONSISTENCY_MISSING_VERTEX, "An edge lacks a vertex"},
    {NX_CONSISTENCY_BAD_LOOPS, "A face's loops are invalid"},
    {NX_CONSISTENCY_CHECKER_FAILED, "The body could not be checked"},
    {NX_CONSISTENCY_OTHER, "The body has another fault"},
};

} // namespace

int nx_fail_text(int status, char* message)
{
    for (const Status_Text& entry : status_texts) {
        if (entry.status != status) continue;
        std::strncpy(message, entry.text, NX_FAIL_MESSAGE_MAX);
        message[NX_FAIL_MESSAGE_MAX] = '\0';
        return 0;
    }
    message[0] = '\0';
    return NX_status_not_found;
}
