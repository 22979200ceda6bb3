// The shared feature queries and lists of the suppression protocol.
#include "nx/read/features/suppression_queries.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/progress.h"

void write_raw_trace(const char* format, ...)
{
    // With no progress file open the trace is dropped before the variable arguments are touched.
    if (progress_log.progress_file == nullptr || format == nullptr) return;
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // Text longer than the buffer is cut to FORMAT_BUFFER_SIZE - 1 characters and still written;
    // only a negative result, a formatting error, writes nothing. Formatting comes before
    // escaping, so the cut cannot fall inside an escape sequence.
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    if (progress_log.xml_mode)
        write_xml_escaped(text);
    else
        std::fputs(text, progress_log.progress_file);
    // Flushed after each trace, so that the lines written so far are in the file even if the
    // process ends abruptly.
    std::fflush(progress_log.progress_file);
}

int feature_state(tag_t feature, const char* failure, int* status)
{
    int suppressed = 0;
    const int result =
        report_uf_failure(failure, UF_MODL_ask_suppress_feature(feature, &suppressed));
    // The status is handed out before the failure return, so a caller that gets
    // FEATURE_STATE_UNKNOWN can still tell which error caused it.
    if (status != nullptr) *status = result;
    if (result != 0) return FEATURE_STATE_UNKNOWN;
    return suppressed != 0 ? FEATURE_SUPPRESSED : FEATURE_ACTIVE;
}

namespace {

// NX's text taken over and freed.
std::string taken_text(char* text)
{
    // The text is copied before UF_free, since the returned string must outlive NX's buffer; a
    // null text becomes "".
    std::string kept = text != nullptr ? text : "";
    UF_free(text);
    return kept;
}

} // namespace

std::string feature_name_text(tag_t feature, const char* failure)
{
    char* name = nullptr;
    const int status = UF_MODL_ask_feat_name(feature, &name);
    // A failed query and an empty name both come back as "", so callers cannot tell them apart
    // from the result.
    if (report_uf_failure(failure, status) != 0) {
        UF_free(name);
        return "";
    }
    return taken_text(name);
}

std::string feature_type_text(tag_t feature, const char* failure)
{
    char* type = nullptr;
    const int status = UF_MODL_ask_feat_type(feature, &type);
    if (report_uf_failure(failure, status) != 0) {
        UF_free(type);
        return "";
    }
    return taken_text(type);
}

int make_feature_list(const std::vector<tag_t>& features, const char* failure, uf_list_p_t* list)
{
    *list = nullptr;
    int status = report_uf_failure(failure, UF_MODL_create_list(list));
    if (status != 0) {
        if (*list != nullptr) UF_MODL_delete_list(list);
        return status;
    }
    for (tag_t f : features) {
        status = report_uf_failure("UF_MODL_put_list_item", UF_MODL_put_list_item(*list, f));
        // Stops at the first feature that cannot be added and leaves the list partly filled: if
        // the second of three fails, the list holds one feature and the status is nonzero. The
        // list is not deleted here, as the caller owns it.
        if (status != 0) break;
    }
    return status;
}

int change_list(uf_list_p_t list, bool suppress, const char* failure)
{
    return report_uf_failure(failure, suppress ? UF_MODL_suppress_feature(list)
                                               : UF_MODL_unsuppress_feature(list));
}

int change_features(const std::vector<tag_t>& features, bool suppress, const char* failure)
{
    uf_list_p_t list = nullptr;
    int status = make_feature_list(features, "UF_MODL_create_list", &list);
    // A partly filled list is never applied, so the change is not asked for just some of the
    // features; the list is deleted below on either path.
    if (status == 0) status = change_list(list, suppress, failure);
    if (list != nullptr) UF_MODL_delete_list(&list);
    return status;
}

// A failed query of the relatives also gives 0, and *meta is written only when a match is found.
int has_meta_child(tag_t feature, tag_t* meta)
{
    int num_parents = 0, num_children = 0;
    tag_t* parents = nullptr;
    tag_t* children = nullptr;
    const int status = report_uf_failure(
        "UF_MODL_ask_feat_relatives",
        UF_MODL_ask_feat_relatives(feature, &num_parents, &parents, &num_children, &children));
    int found = 0;
    // Ends at the first match, so with several such children the earliest in NX's order is
    // reported. A child whose type cannot be asked is passed over and the search goes on.
    for (int i = 0; status == 0 && found == 0 && i < num_children; ++i) {
        char* type = nullptr;
        if (report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(children[i], &type)) ==
                0 &&
            type != nullptr && std::string(type) == NX_FEATURE_BOOLEAN) {
            found = 1;
            if (meta != nullptr) *meta = children[i];
        }
        // Each child's type text is freed within its own pass, matched or not, before the pointer
        // goes out of scope.
        UF_free(type);
    }
    UF_free(parents);
    UF_free(children);
    return found;
}
