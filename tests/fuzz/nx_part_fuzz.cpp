// Reads its input as an NX stand-in part file (QPRT). A damaged file must give a message and a
// status, never a crash, hang or read outside the buffer, and the session must keep nothing of
// it; what loads is walked through the object calls and closed. Each input gets a fresh session.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

void walk(tag_t part)
{
    const int types[] = {UF_point_type, UF_line_type, NX_matrix_type, UF_coordinate_system_type};
    for (int type : types) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int t = 0, subtype = 0, count = 0;
            UF_OBJ_ask_type_and_subtype(o, &t, &subtype);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(o, &d);
            char name[UF_OBJ_NAME_BUFSIZE];
            UF_OBJ_ask_name(o, name);
            nx_attribute_count(o, &count);
            for (int i = 0; i < count; ++i) {
                Nx_Attribute_View a;
                nx_attribute_at(o, i, &a);
            }
            UF_free(UF_TAG_ask_handle_of_tag(o));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return 0;
    tag_t part = NULL_TAG;
    std::string message;
    const int status =
        nx_load_part_text(reinterpret_cast<const char*>(data), size, "fuzz.prt", &part, &message);
    if (status == 0) {
        walk(part);
    } else if (message.empty() || UF_PART_ask_display_part() != NULL_TAG) {
        __builtin_trap(); // a refusal must say why and keep nothing
    }
    UF_PART_close_all();
    nx_stop();
    if (nx_allocated_count() != 0) __builtin_trap(); // every handle went back through UF_free
    return 0;
}
