// The part finished before its save: datums and sketches blanked, the SET names of written
// entities made NX groups, drawings out of date updated, and the part left in modelling display
// with a one-view layout on its default model view.
#include "nx/write/views/part_finish.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

bool debug()
{
    return nx_write_environment.debug;
}

// ---- datums and sketches

struct Blanked_Kind {
    int type;
    const char* start;
    // A format holding one %d, which blank_all_of_type fills with its object count; a new row
    // needs the same single conversion, or the argument and the format no longer match.
    const char* done;
};

int blank_all_of_type(tag_t part, const Blanked_Kind& kind)
{
    print_debug_message("%s", kind.start);
    int status = 0, blanked = 0;
    // NULL_TAG asks NX for the first object of the type, and each call then replaces t with the
    // next one. The cycle ends when t comes back as NULL_TAG or the call fails, so t must not be
    // changed inside the loop.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, kind.type, &t) == 0 && t != NULL_TAG;) {
        status = UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
        ++blanked;
    }
    print_debug_message(kind.done, blanked);
    return status;
}

} // namespace

int blank_datums_and_sketches_ug()
{
    // One row is one sweep over the whole part, run from top to bottom. A further kind of object
    // is blanked by adding a row with its NX type and two messages.
    static const Blanked_Kind kinds[] = {
        {UF_datum_plane_type, "<FEAT> : Blanking all datum planes\n",
         "<FEAT> : %d datum planes blanked\n"},
        {UF_datum_axis_type, "<FEAT> : Blanking all datum axes\n",
         "<FEAT> : %d datum axes blanked\n"},
        {UF_sketch_type, "<FEAT> : Blanking all sketches\n", "<FEAT> : %d sketches blanked\n"},
    };
    // The sweeps work on whichever part is on display at the time of the call, so the part to be
    // finished must be displayed beforehand.
    const tag_t part = UF_PART_ask_display_part();
    int status = 0;
    for (const Blanked_Kind& k : kinds) status = blank_all_of_type(part, k);
    return status;
}

// ---- groups from SET names

namespace {

// The row of the slot's first 11001 attribute when it is named "SET" or "set", else -1.
int set_row(GCO_Data* slots, int id)
{
    // The attribute table is tested for null before anything is read through it, and the row found
    // is checked against the table's count before it indexes rows. Callers therefore get either a
    // usable row or -1.
    int row = 0;
    if (slots[id].attributes == nullptr ||
        find_attribute(slots, id, ATTR_SET_NAME_CODE, &row) != 0 || row < 0 ||
        row >= slots[id].attributes->count)
        return -1;
    const char* name = slots[id].attributes->rows[row].name;
    if (name == nullptr) return -1;
    return std::strcmp(name, ATTR_SET_NAME) == 0 || std::strcmp(name, ATTR_SET_NAME_LOWER) == 0
               ? row
               : -1;
}

// The SET name of the slot, one text value; false after the error line.
bool read_set_name(GCO_Data* slots, int id, int row, std::string* name)
{
    char* text = nullptr;
    // Goes in as the one value wanted and comes back as the number delivered; any result other
    // than 1 is treated as a failed read.
    int n = 1;
    const bool ok =
        get_text_attribute_values(slots, id, row, &n, &text) == 0 && n == 1 && text != nullptr;
    // The text is copied before the buffer is released, so the caller's string does not depend on
    // it. On failure the string keeps what it held. The release sits outside the test so that both
    // outcomes pass through it.
    if (ok) *name = text;
    gco_free(text);
    if (!ok) {
        print_error_message("Error retrieving SET name for entity %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return ok;
}

// Only the tag goes into the NX group; type and subtype are kept for the debug lines written when
// the group cannot be created.
struct Member {
    tag_t tag;
    int type, subtype;
};

struct Group_Scan {
    GCO_Data* slots;
    int count;
    tag_t display_part;
    // One flag per slot, indexed by gco id and set once the slot has entered a group. It keeps a
    // slot from starting or joining a second one.
    std::vector<char> done;
};

// Must hold before first_member or maybe_join is called on a slot: both call set_row again and
// hand its result to read_set_name without testing for -1.
bool candidate(const Group_Scan& g, int id)
{
    return g.slots[id].tg_id > 0 && g.done[id] == 0 && set_row(g.slots, id) >= 0;
}

void debug_member(int id, int tg_id, const std::string& name)
{
    if (debug())
        print_debug_message("INFO : gco_data[%d] tg_id=%d, has attr SET name '%s'\n", id, tg_id,
                            name.c_str());
}

// Slot j as a group's first member: of the display part, of a known type, alive, its name read.
bool first_member(Group_Scan& g, int j, Member* m, std::string* name)
{
    // The tag and the done flag are set only after every check has passed. A slot refused here is
    // not tried again, because the scan in create_groups_from_sets_ug only moves to higher ids.
    const tag_t tag = static_cast<tag_t>(g.slots[j].tg_id);
    tag_t owner = NULL_TAG;
    if (report_uf_failure("UF_OBJ_ask_owning_part", UF_OBJ_ask_owning_part(tag, &owner)) != 0 ||
        owner != g.display_part)
        return false;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &m->type, &m->subtype)) != 0)
        return false;
    // An object that is not alive is passed over before its name is read, so it cannot mark the
    // run as failed through read_set_name.
    if (UF_OBJ_ask_status(tag) != UF_OBJ_ALIVE) return false;
    if (!read_set_name(g.slots, j, set_row(g.slots, j), name)) return false;
    m->tag = tag;
    debug_member(j, g.slots[j].tg_id, *name);
    g.done[j] = 1;
    return true;
}

// Slot k joins the group when it carries the same SET name.
void maybe_join(Group_Scan& g, int k, const std::string& name, std::vector<Member>* members)
{
    // Leaving early keeps the done flag clear, so a slot that carries another SET name can still
    // start its own group when the outer scan reaches it.
    const tag_t tag = static_cast<tag_t>(g.slots[k].tg_id);
    if (debug())
        print_debug_message("INFO : Processing gco id %d, tg_id = %d, type = %d\n", k,
                            g.slots[k].tg_id,
                            g.slots[k].header != nullptr ? g.slots[k].header->entity_type : 0);
    Member m{tag, 0, 0};
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &m.type, &m.subtype)) != 0)
        return;
    if (debug())
        print_debug_message("INFO : ent %d is type %d, %d, gco_type = %d\n", k, m.type, m.subtype,
                            g.slots[k].header != nullptr ? g.slots[k].header->entity_type : 0);
    tag_t owner = NULL_TAG;
    if (report_uf_failure("UF_OBJ_ask_owning_part", UF_OBJ_ask_owning_part(tag, &owner)) != 0)
        return;
    // Only objects owned by the display part are grouped; one owned by another part is skipped
    // without an error, with a line in debug mode.
    if (owner != g.display_part) {
        if (debug()) print_debug_message("INFO : owning part is tag %d\n", owner);
        return;
    }
    if (UF_OBJ_ask_status(tag) != UF_OBJ_ALIVE) return;
    std::string other;
    // The names are compared exactly, so "Hole" and "hole" give two groups. The attribute itself
    // may be named "SET" in one slot and "set" in another; equal values still bring the two
    // together.
    if (!read_set_name(g.slots, k, set_row(g.slots, k), &other) || other != name) return;
    members->push_back(m);
    g.done[k] = 1;
    debug_member(k, g.slots[k].tg_id, other);
}

// Members arrive already checked, and there is at least one. A SET name found on a single entity
// still gives a group of one.
void make_group(const std::vector<Member>& members, const std::string& name)
{
    // NX takes a plain array of tags with a count, so the tags are gathered out of the Member
    // records first.
    std::vector<tag_t> tags;
    for (const Member& m : members) tags.push_back(m.tag);
    tag_t group = NULL_TAG;
    const int s = UF_GROUP_create_group(tags.data(), static_cast<int>(tags.size()), &group);
    if (s != 0) {
        print_error_message("Error %d creating UG Group from SET name %s\n", s, name.c_str());
        const std::string text = nx_fail_text(s);
        if (!text.empty()) print_error_message("%s\n", text.c_str());
        for (size_t i = 0; debug() && i < members.size(); ++i)
            print_debug_message("<INFO> - Group member %d id %d type %d, stype %d (status %d)\n",
                                static_cast<int>(i), members[i].tag, members[i].type,
                                members[i].subtype, UF_OBJ_ask_status(members[i].tag));
        // The failure is recorded in the run's status and not returned, so the caller goes on to
        // the next SET name.
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    // The cleaning works on a copy, and messages keep the name as it was read. If nothing is left
    // after cleaning, the group stays without a name instead of being given an empty one.
    std::string clean = name;
    sanitise_name(clean);
    if (!clean.empty()) {
        const int n = UF_OBJ_set_name(group, clean.c_str());
        if (n != 0) {
            print_error_message("Error %d Naming UG Group from SET name %s\n", n, name.c_str());
            run_status.write_status = RUN_STATUS_FAILED;
        }
    }
    print_write_message("UG group %s tag %d successfully created (%d ents)\n", name.c_str(), group,
                        static_cast<int>(members.size()));
}

} // namespace

// Returns 0 in every case; a group that could not be made or named, or a SET name that could not
// be read, shows in run_status.write_status.
int create_groups_from_sets_ug(GCO_Data* slots, int count)
{
    const tag_t display = UF_PART_ask_display_part();
    char part_name[MAX_FSPEC_BUFSIZE] = "";
    if (display != NULL_TAG) UF_PART_ask_part_name(display, part_name);
    print_debug_message("INFO : Current display part = %d, '%s'\n", display, part_name);
    if (slots == nullptr || count <= 0) return 0;
    Group_Scan g{slots, count, display, std::vector<char>(static_cast<size_t>(count), 0)};
    // Each pass gathers one SET name. With names A, B, A in slots 2, 5 and 7, j = 2 takes slot 7
    // along, j = 5 passes over slot 7 and makes B alone, and j = 7 is skipped because its flag is
    // set.
    for (int j = 0; j < count; ++j) {
        if (!candidate(g, j)) continue;
        std::vector<Member> members(1);
        std::string name;
        if (!first_member(g, j, &members[0], &name)) continue;
        // Starting after j is enough: every lower slot has already been grouped, refused or found
        // to be no candidate.
        for (int k = j + 1; k < count; ++k)
            if (candidate(g, k)) maybe_join(g, k, name, &members);
        make_group(members, name);
    }
    return 0;
}

// ---- drawings out of date

namespace {

// Writes one message in two pieces, so nothing else may be printed between the info line and its
// continuation.
void say_auto_update(const char* lead, int view, const char* name, logical on)
{
    if (!debug()) return;
    print_info_message("%s view %d '%s' is ", lead, view, name);
    print_message_continuation("%s", on ? "auto update\n" : "NOT auto update\n");
}

// Auto update on for every view of the drawing; false when its views cannot be listed.
bool auto_update_views(tag_t drawing, const char* name)
{
    int count = 0;
    tag_t* views = nullptr;
    if (report_uf_failure("UF_DRAW_ask_views", UF_DRAW_ask_views(drawing, &count, &views)) != 0)
        return false;
    if (debug()) print_info_message("<INFO> - draw '%s' has %d views\n", name, count);
    // A failure on one view is reported and the loop goes on; only a failure to list the views
    // makes the function return false.
    for (int i = 0; i < count; ++i) {
        char view_name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(views[i], view_name);
        logical on = 0;
        report_uf_failure("UF_DRAW_ask_auto_update", UF_DRAW_ask_auto_update(views[i], &on));
        say_auto_update("<INFO> -  ", i, view_name, on);
        if (on) continue;
        report_uf_failure("UF_DRAW_set_auto_update", UF_DRAW_set_auto_update(views[i], 1));
        // The state is asked again after setting it, so the debug line shows what NX now holds and
        // not what was requested.
        report_uf_failure("UF_DRAW_ask_auto_update", UF_DRAW_ask_auto_update(views[i], &on));
        say_auto_update("<INFO> -   (after set_update)", i, view_name, on);
    }
    // NX allocates the view list and the caller must release it with UF_free. The loop has no
    // early exit, so this line is reached whenever the list was obtained.
    UF_free(views);
    return true;
}

// The drawings brought up to date: 1 some updated, 0 none out of date, -1 none or no list.
int update_drawings()
{
    int count = 0;
    tag_t* drawings = nullptr;
    if (report_uf_failure("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings)) != 0)
        return -1;
    if (debug()) print_info_message("<INFO> - ndraw = %d\n", count);
    // Stays -1 until a drawing has been judged. Drawings that are current, out of date, then
    // current again take it from -1 to 0, to 1, and leave it at 1.
    int result = -1;
    for (int i = 0; i < count; ++i) {
        logical stale = 0;
        // A failure leaves the loop with break and not return, so the drawing list is still freed
        // and the result reached by earlier drawings is kept.
        if (report_uf_failure("UF_DRAW_is_object_out_of_date",
                              UF_DRAW_is_object_out_of_date(drawings[i], &stale)) != 0)
            break;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(drawings[i], name);
        if (!stale) {
            if (debug()) print_info_message("<INFO> - draw '%s' is NOT out of date\n", name);
            // Raises only the starting -1, so a current drawing cannot hide that an earlier one
            // was updated.
            if (result == -1) result = 0;
            continue;
        }
        if (debug()) print_info_message("<INFO> - draw '%s' is out of date\n", name);
        // Automatic update is switched on before the views are updated; if the views cannot be
        // listed, the scan stops at this drawing.
        if (!auto_update_views(drawings[i], name)) break;
        int updated = 0;
        const int s = report_uf_failure(
            "UF_DRF_update_views", UF_DRF_update_views(name, NX_DRF_UPDATE_ALL_VIEWS, &updated));
        if (s == 0 && debug()) print_info_message("<INFO> - All views updated\n");
        result = 1;
    }
    UF_free(drawings);
    return result;
}

void say_part(const char* what, tag_t part)
{
    char name[MAX_FSPEC_BUFSIZE] = "";
    if (part != NULL_TAG) UF_PART_ask_part_name(part, name);
    print_info_message("<INFO> - %s (tag %d) = %s\n", what, part, name);
}

} // namespace

// The drawing calls below are given no part, so the requested part is put on display first and the
// former one is brought back at the end.
int update_out_of_date_drawings_ug(tag_t part)
{
    const tag_t previous = UF_PART_ask_display_part();
    bool switched = false;
    if (part != previous) {
        if (debug()) {
            say_part("Previous part set", previous);
            say_part("Requested part", part);
        }
        // True only when this call really changed the display part, which is what decides whether
        // there is anything to restore.
        switched =
            report_uf_failure("UF_PART_set_display_part", UF_PART_set_display_part(part)) == 0;
    }
    const int result = update_drawings();
    // The save names no part either, so it has to come before the former part is displayed again.
    // With results 0 and -1 nothing is saved.
    if (result == 1) report_uf_failure("UF_PART_save", UF_PART_save());
    if (switched && previous != NULL_TAG)
        report_uf_failure("UF_PART_set_display_part", UF_PART_set_display_part(previous));
    return result;
}

// ---- the default view and the one-view layout

int ask_default_view_attrs(char** name, int* he_id, GCO_Data* slots, int id)
{
    // Both outputs are reset before any check, so a caller sees null and -1 after an early return
    // too. Either pointer may be null when that value is not wanted.
    if (name != nullptr) *name = nullptr;
    if (he_id != nullptr) *he_id = -1;
    // Only a negative id is refused here; the caller must keep id below the number of slots.
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    bool found = false;
    int row = 0;
    // Walks the rows with this code until one gives a single text that could be copied; later rows
    // are then ignored. When name is null nothing is copied, and the walk runs to the last row.
    for (int r = find_attribute(slots, id, ATTR_DEFAULT_VIEW_NAME_CODE, &row); r == 0 && !found;
         r = find_next_attribute(slots, id, ATTR_DEFAULT_VIEW_NAME_CODE, &row)) {
        char* text = nullptr;
        int n = 1;
        get_text_attribute_values(slots, id, row, &n, &text);
        if (n == 1 && text != nullptr && name != nullptr) {
            // The caller gets its own copy, since the text read from the store is released below.
            // It comes from malloc, so the caller must release it with free.
            const size_t size = std::strlen(text) + 1;
            *name = static_cast<char*>(std::malloc(size));
            if (*name != nullptr) std::memcpy(*name, text, size);
            found = *name != nullptr;
        }
        gco_free(text);
    }
    if (find_attribute(slots, id, ATTR_DEFAULT_VIEW_HE_ID_CODE, &row) == 0) {
        int32_t value = -1;
        int n = 1;
        get_int_attribute_values(slots, id, row, &n, &value);
        if (n >= 1) {
            if (he_id != nullptr) *he_id = value;
            found = true;
        }
    }
    // One of the two values is enough for 1, so the caller must still test each. A slot with he_id
    // 12 and no view name gives 1, a null name and 12.
    return found ? 1 : 0;
}

namespace {

void leave_drawing_display()
{
    int state = 0;
    if (report_uf_failure("UF_DRAW_ask_display_state", UF_DRAW_ask_display_state(&state)) != 0)
        return;
    if (debug()) {
        print_debug_message("<INFO> - State = %d\n", state);
        print_debug_message("Current state before part save = %d\n", state);
    }
    // Any state other than drawing display is left as it is, so a part already in modelling gets
    // no state change.
    if (state != NX_DISPLAY_STATE_DRAWING) return;
    const int s = report_uf_failure("UF_DRAW_set_display_state",
                                    UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING));
    if (s != 0)
        print_error_message("Error %d from UF_DRAW_set_display_state, setting modeling state\n", s);
}

void say_current_layout()
{
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    const int s = uc6466(layout, work);
    if (s != 0) {
        print_error_message("Error %d from uc6466\n", s);
        return;
    }
    if (!debug()) return;
    print_debug_message("<INFO> - layout_name = '%s', work_name = '%s'\n", layout, work);
    const size_t n = std::strlen(work);
    // The length test keeps work + n - 2 inside the buffer and excludes a bare "_D". For "TOP_D",
    // n is 5 and the comparison starts at offset 3.
    if (n > 2 && std::strcmp(work + n - 2, "_D") == 0)
        print_debug_message("<INFO> - '%s' is a draw view\n", work);
}

// Both clipping planes of the view set to the layout's status at the distances they have.
int clip_view(const char* view)
{
    // The distances are read first because uc6437 takes status and distances together; passing the
    // values just read changes the status and leaves the planes where they were.
    int front = 0, back = 0;
    double front_distance = 0, back_distance = 0;
    int s = uc6436(view, &front, &back, &front_distance, &back_distance);
    if (s != 0) {
        print_error_message("Error %d from uc6436, reading  view clipping\n", s);
    } else if (debug()) {
        print_debug_message("<INFO> - clip status front = %d, back = %d\n", front, back);
        print_debug_message("<INFO> - clip dist front = %f, back = %f\n", front_distance,
                            back_distance);
    }
    s = uc6437(view, NX_ISO_LAYOUT_CLIP_STATUS, NX_ISO_LAYOUT_CLIP_STATUS, front_distance,
               back_distance);
    if (s != 0) print_error_message("Error %d from uc6437, setting  view clipping\n", s);
    return s;
}

} // namespace

// The steps depend on their order: drawing display is left, the layout is created or found to
// exist, it is brought up, and the view is placed in it. Clipping and fitting then address the
// view by name.
int set_iso_layout_view_ug(const char* view_name)
{
    const char* view = view_name != nullptr ? view_name : "";
    leave_drawing_display();
    say_current_layout();
    // uc6460 takes a list of view names with its length; this layout holds one view, hence the
    // single entry and the count of 1.
    const char* const views[] = {view};
    int s = uc6460(NX_ISO_LAYOUT, NX_ISO_LAYOUT_ARRANGEMENT, views, 1, NX_ISO_LAYOUT_SCALE);
    if (s != 0) {
        print_error_message("Error %d from uc6460\n", s);
        // A layout that already exists is good enough, as when the part was finished before, and
        // is brought up below. Any other failure ends the function, since there would be no layout
        // to show.
        if (s != NX_VIEW_STATUS_LAYOUT_EXISTS) return s;
    }
    s = uc6468(NX_ISO_LAYOUT, NX_ISO_LAYOUT_ARRANGEMENT, NX_ISO_LAYOUT_SCALE);
    if (s != 0) {
        print_error_message("Error %d from uc6468\n", s);
    } else {
        // The view is set only after the layout has come up, so a failed uc6468 gives one error
        // line and not a second one from here.
        s = uc6449(view);
        if (s != 0) print_error_message("Error %d from uc6449, setting view to '%s'\n", s, view);
    }
    s = clip_view(view);
    s = uc6432(view, NX_VIEW_FIT);
    if (s != 0) print_error_message("Error %d from uc6432, setting auto max/min view\n", s);
    return s;
}
