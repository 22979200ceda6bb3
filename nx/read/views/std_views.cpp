#include "nx/read/views/std_views.h"

#include <cstring>
#include <strings.h>

#include "nx/read/displayed_view.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The standard views' names, told apart from user views' without regard to case; the
// trimetric view's name only as NX spells it.
const char* const any_case_names[] = {"Back",  "Bottom", "Front",    "Left",
                                      "Right", "Top",    "Isometric"};
constexpr const char* EXACT_NAME = "Trimetric";

bool is_standard_name(const char* name)
{
    if (name == nullptr) return false;
    for (const char* n : any_case_names)
        if (strcasecmp(name, n) == 0) return true;
    return std::strcmp(name, EXACT_NAME) == 0;
}

// A drafting entity or a dimension: what a standard view carries when it holds PMI.
bool is_annotation(tag_t object)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) return false;
    return type == UF_drafting_entity_type || type == UF_dimension_type;
}

// 1 when the walk of the view's objects of the kind meets an annotation. The first call is
// reported under first_context, the later ones under next_context.
bool walk_finds_annotation(tag_t view, int kind, const char* first_context,
                           const char* next_context)
{
    tag_t object = NULL_TAG;
    const char* context = first_context;
    for (;;) {
        const int status = report_uf_failure(context, UF_VIEW_cycle_objects(view, kind, &object));
        context = next_context;
        if (status != 0 || object == NULL_TAG) return false;
        if (is_annotation(object)) return true;
    }
}

bool shows_annotation(tag_t view, const char* name)
{
    make_displayed_view(view, name);
    if (walk_finds_annotation(view, NX_VIEW_CYCLE_VISIBLE, "UF_VIEW_cycle_objects (Visible)",
                              "UF_VIEW_cycle_objects (Visible)"))
        return true;
    return walk_finds_annotation(view, NX_VIEW_CYCLE_DEPENDENT, "UF_VIEW_cycle_objects (Dependent)",
                                 "UF_VIEW_cycle_objects (dependent)");
}

} // namespace

int is_a_std_view(tag_t view, const char* name, int check_contents)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin is_a_std_view\n");
    int answer = is_standard_name(name) ? 1 : 0;
    if (answer == 1 && check_contents == 1 && view != NULL_TAG && shows_annotation(view, name))
        answer = 0;
    if (tracing) print_info_message("DEBG : End is_a_std_view [%d]\n", answer);
    return answer;
}
