#include "parasolid/bridge/bridge_messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "parasolid/bridge/bridge_settings.h"
#include "runtime/settings.h"

int ps_error_return(const char* format, ...)
{
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return print_error_return(text);
}

int report_entity_input_mismatch(int allocated, int input)
{
    print_error_message("Error in entity input - %d allocated, %d input\n", allocated, input);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

namespace {

void write_trace_line(int gco_id, int he_id, int tag, const char* kind_name)
{
    const int saved = progress_log.info_on;
    progress_log.info_on = 1;
    if (tag > 0)
        print_info_message("GCO_TAG_MAP [%s] : ZID Id [%d] HeId [%d] PS Tag [%d]\n", kind_name,
                           gco_id, he_id, tag);
    else
        print_info_message("GCO_TAG_MAP [%s] : ZID Id [%d] HeId [%d] PS Tag [??]\n", kind_name,
                           gco_id, he_id);
    progress_log.info_on = saved;
}

} // namespace

void log_gco_tag_map(int gco_id, int he_id, int tag, int failed, const char* kind_name)
{
    if (kind_name == nullptr) kind_name = "";
    // The label has room for 19 characters: one that fills it has lost its end.
    if (strnlen(source_id_label, SOURCE_ID_LABEL_SIZE) >= SOURCE_ID_LABEL_SIZE)
        source_id_label[0] = '\0';
    if (gco_tag_map) write_trace_line(gco_id, he_id, tag, kind_name);
    if (failed) {
        print_error_message("Error in Parasolids write on gco id %d %s %d type %s\n", gco_id,
                            source_id_label, he_id, kind_name);
        return;
    }
    if (tag <= 0) return;
    print_write_message("INFO : gco id %d %s %d Parasolids tag %d ", gco_id, source_id_label, he_id,
                        tag);
    print_message_continuation("    ent type %s\n", kind_name);
}
