// The view-dependent objects of a drawing view and the blanking of flagged objects (the two
// master_objects.h passes that work on views and display).
#include "nx/write/master_model/master_objects.h"

#include <string>

#include "nx/write/entities/wireframe.h"
#include "nx/write/master_model/master_object_names.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

bool debug()
{
    return nx_write_environment.debug;
}

// --- The drawing state and the drawing open.

// The display state at entry (0 when it cannot be asked), drawing display set from modelling.
int enter_drawing_state()
{
    // The entry state is asked before anything is changed. When the query fails, the display is
    // left as it is and no switch is tried.
    int state = 0;
    if (report_uf_failure("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state)) != 0)
        return 0;
    if (debug()) print_info_message("<INFO> - State = %d\n", state);
    // Only modelling display is switched. The value returned is still the one found at entry,
    // because restore_state decides from it whether there is anything to undo.
    if (state == NX_DISPLAY_STATE_MODELLING)
        report_uf_failure("UF_DRAW_set_display_state",
                          UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING));
    return state;
}

// Undoes enter_drawing_state. Only a modelling state at entry led to a switch, so any other value
// returns at once and the display stays as it is.
void restore_state(int state, int* status)
{
    if (state != NX_DISPLAY_STATE_MODELLING) return;
    const int s = UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING);
    if (s == 0) return;
    print_error_message("Error %d from UF_DRAW_set_display_state\n", s);
    report_uf_failure("UF_DRAW_set_display_state", s);
    // An earlier failure outranks this one: with *status 5 and a restore failing with 7 the caller
    // still gets 5, while with *status 0 it gets 7.
    if (*status == 0) *status = s;
}

// Makes the given drawing current, unless it already is. Failures are reported but not returned,
// so the caller carries on with its view lookup either way.
void open_given_drawing(tag_t drawing)
{
    tag_t current = NULL_TAG;
    if (report_uf_failure("calling UF_DRAW_ask_current_drawing",
                          UF_DRAW_ask_current_drawing(&current)) != 0)
        return;
    // With no drawing current there is no name to ask, but the comparison below still runs and
    // opens the given drawing.
    if (current != NULL_TAG) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        report_uf_failure("calling UF_OBJ_ask_name for current dwg",
                          UF_OBJ_ask_name(current, name));
        if (debug()) print_info_message("<INFO> - Current drawing name = '%s'\n", name);
    }
    if (current != drawing)
        report_uf_failure("calling UF_DRAW_open_drawing", UF_DRAW_open_drawing(drawing));
}

// --- The two cycles of the view.

void log_object(tag_t object, const char* what)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    const std::string name = object_name_ug(object);
    // The opening parenthesis is left unclosed here. The text in what must close it and end the
    // line, or be empty when the caller prints the rest, as log_visible does with the layer.
    print_info_message("<INFO> - Object %d (Name '%s', type %d, stype %d%s",
                       static_cast<int>(object), name.c_str(), type, subtype, what);
}

// The view-dependent objects into *objects: 0, or the cycling status (no list).
int list_view_dependent(const char* view_name, tag_t view, std::vector<tag_t>* objects)
{
    // NULL_TAG starts the cycle. Each call takes the previous object and puts the next in its
    // place, so the variable must keep its value between passes; NULL_TAG coming back marks the
    // end.
    tag_t object = NULL_TAG;
    for (;;) {
        const int s = UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_DEPENDENT, &object);
        if (s != 0) {
            print_error_message("Error trying to obtain object for view %s, tag %d\n", view_name,
                                static_cast<int>(view));
            report_uf_failure("calling UF_VIEW_cycle_objects", s);
            // Objects found before the failure are dropped, so the caller gets either the complete
            // list or an empty one.
            objects->clear();
            return s;
        }
        if (object == NULL_TAG) break;
        if (debug()) log_object(object, ") is View Dependent\n");
        objects->push_back(object);
    }
    print_info_message("No of View Dependent objects in view %s = %d\n", view_name,
                       static_cast<int>(objects->size()));
    return 0;
}

// Logs one visible object, with its layer when that can be asked. Either failing query falls
// through to the shorter line, so the object is logged in both cases.
void log_visible(tag_t object)
{
    int type = 0, subtype = 0, displayable = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    UF_OBJ_disp_props_t props;
    // The tests run left to right: display properties are asked only for a displayable type, and
    // props is read only after that call succeeded.
    if (UF_OBJ_is_type_displayable(type, &displayable) == 0 && displayable != 0 &&
        UF_OBJ_ask_display_properties(object, &props) == 0) {
        log_object(object, "");
        print_message_continuation(", layer %d) is visible in view\n", props.layer);
        return;
    }
    log_object(object, ") is visible in view\n");
}

// Counts and logs the objects visible in the view; changes nothing.
void count_visible(const char* view_name, tag_t view)
{
    int count = 0;
    tag_t object = NULL_TAG;
    for (;;) {
        const int s = UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_VISIBLE, &object);
        // The count only selects the message, telling a failure before any object was found from
        // one in mid-cycle. Both end the loop, and neither reaches the caller's status.
        if (s != 0 && count == 0) {
            print_error_message("Error %d trying to obtain object for View %s, tag %d\n", s,
                                view_name, static_cast<int>(view));
            report_uf_failure("calling UF_VIEW_cycle_objects", s);
            break;
        }
        if (s != 0) {
            print_error_message("Error %d trying to obtain object for view %s, tag %d\n", s,
                                view_name, static_cast<int>(view));
            report_uf_failure("calling uc6457", s);
            break;
        }
        if (object == NULL_TAG) break;
        ++count;
        if (debug()) log_visible(object);
    }
    print_info_message("No of visible objects in view %s = %d\n", view_name, count);
}

// --- Blanking.

struct Blank_Kind {
    // The NX type handed to the part cycle in blank_kind, so one row covers all objects of that
    // type.
    int type;
    const char* label;       // of the blanking line
    const char* first_error; // the first cycling call failing; null: no line of its own
    const char* name_error;  // null: the name is not asked
    bool ends_function;      // the first cycling call failing ends the blanking
};

// Rows are worked through in this order. Only the coordinate system row can end the blanking, and
// it stands last; a row added below it would be skipped when its first cycling call fails.
const Blank_Kind blank_kinds[] = {
    {UF_point_type, "Pt", "Error trying to obtain tag of first point object\n",
     "Error %d trying to obtain Pt name\n", false},
    {UF_line_type, "Line", "Error trying to obtain tag of first line object\n",
     "Error %d trying to obtain Line name\n", false},
    {UF_circle_type, "Arc", "Error trying to obtain tag of first arc object\n",
     "Error %d trying to obtain Arc name\n", false},
    {UF_plane_type, "Plane", nullptr, "Error %d trying to obtain Plane name\n", false},
    {UF_coordinate_system_type, "WCS", "Error trying to obtain tag of first WCS object\n", nullptr,
     true},
};

// A failed query counts as not flagged, so the object is then left unblanked.
bool flagged(tag_t object)
{
    int found = 0;
    return UF_ATTR_find_attribute(object, UF_ATTR_null, NX_BLANKED_TITLE, &found) == 0 &&
           found != 0;
}

// The flagged object's name asked (an unnamed object has none to report), blanked and logged;
// the blanking status.
int blank_object(const Blank_Kind& kind, tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (kind.name_error != nullptr) {
        const int s = UF_OBJ_ask_name(object, name);
        // Not found only means the object has no name, so it is not worth an error line. Any other
        // failure is printed, but the object is blanked all the same.
        if (s != 0 && s != NX_status_not_found) print_error_message(kind.name_error, s);
        if (s != 0) name[0] = '\0';
    }
    const int irc = UF_OBJ_set_blank_status(object, UF_OBJ_BLANKED);
    report_uf_failure("UF_OBJ_set_blank_status", irc);
    // Only a successful blanking is logged, and only in debug mode; failures have been reported
    // just above.
    if (irc != 0 || !debug()) return irc;
    if (kind.name_error == nullptr)
        print_write_message("%s tag %d, name blanked (irc = %d)\n", kind.label,
                            static_cast<int>(object), irc);
    else
        print_write_message("%s tag %d, name '%s' blanked (irc = %d)\n", kind.label,
                            static_cast<int>(object), name, irc);
    return irc;
}

// One kind's objects: 0, or the last failure. *stop when the kind's failure ends the blanking.
int blank_kind(tag_t part, const Blank_Kind& kind, bool* stop)
{
    int status = 0;
    tag_t object = NULL_TAG;
    // The flag first holds for the opening call alone. It separates a kind that cannot be cycled
    // at all from a cycle that breaks off after some objects.
    for (bool first = true;; first = false) {
        const int s = UF_OBJ_cycle_objs_in_part(part, kind.type, &object);
        if (s != 0) {
            if (first && kind.first_error != nullptr) print_error_message("%s", kind.first_error);
            *stop = first && kind.ends_function;
            // The cycling failure is returned in place of any blanking failure kept in status.
            return s;
        }
        if (object == NULL_TAG) return status;
        if (flagged(object))
            if (const int b = blank_object(kind, object); b != 0) status = b;
    }
}

} // namespace

// The drawing is known by its tag; its name adds nothing.
int ask_view_dependent_objects_ug(const char* /*drawing_name*/, tag_t drawing,
                                  const char* view_name, std::vector<tag_t>* objects)
{
    // Emptied before anything can fail, so entries from an earlier call never survive an error.
    objects->clear();
    // From here on there is no early return: each later step is guarded by status instead, so that
    // restore_state is reached on every path.
    const int state = enter_drawing_state();
    open_given_drawing(drawing);
    print_info_message("\n");
    print_info_message(" Processing View Dependent Objects in View %s\n\n", view_name);
    tag_t view = NULL_TAG;
    int status = report_uf_failure("calling UF_VIEW_ask_tag_of_view_name",
                                   UF_VIEW_ask_tag_of_view_name(view_name, &view));
    if (status == 0) status = list_view_dependent(view_name, view, objects);
    if (status == 0) {
        print_info_message("\n");
        print_info_message(" Processing Visible Objects in View %s\n\n", view_name);
        count_visible(view_name, view);
    }
    restore_state(state, &status);
    return status;
}

int blank_flagged_objects_ug(tag_t part)
{
    int status = 0;
    for (const Blank_Kind& kind : blank_kinds) {
        bool stop = false;
        if (const int s = blank_kind(part, kind, &stop); s != 0) status = s;
        if (stop) break;
    }
    return status;
}
