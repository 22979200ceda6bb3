// Reference-set names of an object, each a copy the caller owns.
#include "nx/write/assemblies/ref_set_names.h"

#include <cstdlib>
#include <cstring>

#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"

namespace {

constexpr const char* NO_REF_SET_NAME = "None";
constexpr int DETAILED_TRACE_LEVEL = 1; // KWL_DEBUG above this traces each set

bool detailed()
{
    // Both switches must agree: with debug on, level 1 stays silent and level 2 traces.
    return nx_write_environment.debug && nx_write_environment.debug_level > DETAILED_TRACE_LEVEL;
}

// The body of a feature, else the object itself.
tag_t object_asked(tag_t object)
{
    // Only a feature is exchanged for its body; an object whose type cannot be asked is used as it
    // stands.
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != UF_feature_type)
        return object;
    tag_t body = NULL_TAG;
    if (nx_write_environment.debug) {
        char* name = nullptr;
        UF_MODL_ask_feat_name(object, &name);
        print_debug_message("<INFO> - Tag %d is feature (name '%s')\n", object,
                            name != nullptr ? name : "");
        UF_free(name);
    }
    // A feature without a body falls back to its own tag, so the membership test still has an
    // object to ask about.
    return UF_MODL_ask_feat_body(object, &body) == 0 && body != NULL_TAG ? body : object;
}

void trace_set(int i, tag_t set, const char* name, const double* origin, const double* matrix,
               int n, const tag_t* members)
{
    print_debug_message("refset tag %d = %d\n", i, set);
    print_debug_message("rname = %s\n", name);
    print_debug_message("  Ref Origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    print_debug_message("  Ref tra = :\n");
    for (int k = 0; k < 9; ++k) print_message_continuation(" (%d) %f", k, matrix[k]);
    print_debug_message("No of ref set members = %d\n", n);
    for (int m = 0; m < n; ++m) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(members[m], &type, &subtype);
        print_debug_message("member (%d) %d, type %d stype %d\n", m, members[m], type, subtype);
    }
}

// Each set's name copied; a set whose data cannot be read keeps an empty name.
bool fill_names(int count, const tag_t* sets, char** names)
{
    for (int i = 0; i < count; ++i) {
        // One character more than the longest name, for the closing zero.
        char name[NX_REFSET_NAME_MAX + 1] = {};
        double origin[3] = {0, 0, 0}, matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        int n = 0;
        tag_t* members = nullptr;
        // A failed call may have left part of a name behind, so it is cut to "". The slot itself
        // stays, which keeps names[i] in step with sets[i].
        if (UF_ASSEM_ask_ref_set_data(sets[i], name, origin, matrix, &n, &members) != 0)
            name[0] = 0;
        if (detailed()) trace_set(i, sets[i], name, origin, matrix, n, members);
        // NX allocates a member list per set, so it is released on each turn, after the trace has
        // read it.
        UF_free(members);
        names[i] = strdup(name);
        // The slots from i on are still null from the caller's calloc, so the caller can free the
        // whole array after stopping here.
        if (names[i] == nullptr) return false;
    }
    return true;
}

} // namespace

// The outputs are cleared first and count is set last, so a return of 0 leaves count 0 and both
// arrays null.
int ask_ref_set_names_ug(tag_t object, int* count, tag_t** ref_sets, char*** names)
{
    if (count == nullptr || ref_sets == nullptr || names == nullptr) return 0;
    *count = 0;
    *ref_sets = nullptr;
    *names = nullptr;
    const tag_t asked = object_asked(object);
    logical member = false;
    // A failed query counts as no membership and so ends in the single name "None".
    if (UF_ASSEM_is_ref_set_member(asked, &member) != 0) member = false;
    if (!member) {
        if (detailed()) print_debug_message("UG tag id %d is NOT a ref_set member\n", asked);
        *names = static_cast<char**>(std::calloc(1, sizeof(char*)));
        if (*names != nullptr) (*names)[0] = strdup(NO_REF_SET_NAME);
        if (*names == nullptr || (*names)[0] == nullptr) {
            std::free(*names);
            *names = nullptr;
            print_error_message("Error - malloc'ing ref_names\n");
            return 0;
        }
        *count = 1;
        return 1;
    }
    int n = 0;
    // A failed query gives an empty list: the result is then 1 with count 0, unlike the
    // non-member's count of 1.
    if (UF_ASSEM_ask_ref_sets(asked, &n, ref_sets) != 0) n = 0;
    if (detailed()) {
        print_debug_message("UG tag id %d is a ref_set member\n", asked);
        print_debug_message("No of refsets a member of = %d\n", n);
    }
    *names = static_cast<char**>(std::calloc(n > 0 ? n : 1, sizeof(char*)));
    // At least one slot is allocated even for n = 0, because calloc may return null for a zero
    // size and null means out of memory here.
    if (*names == nullptr || !fill_names(n, *ref_sets, *names)) {
        // This must run before the pointers are cleared; it copes with a null names array and with
        // a half-filled one.
        free_ref_set_names(n, *ref_sets, *names);
        *ref_sets = nullptr;
        *names = nullptr;
        print_error_message("Error - malloc'ing \n");
        return 0;
    }
    *count = n;
    return 1;
}

void free_ref_set_names(int count, tag_t* ref_sets, char** names)
{
    // With names null the loop is skipped, and null slots are harmless to free.
    for (int i = 0; names != nullptr && i < count; ++i) std::free(names[i]);
    std::free(names);
    // The tags came from NX and go back through UF_free, whereas the names are C library memory.
    UF_free(ref_sets);
}

int is_ref_set_member_named_ug(tag_t object, const char* name)
{
    int count = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    // After a 0 from the query nothing is allocated, so returning here leaks nothing.
    if (name == nullptr || ask_ref_set_names_ug(object, &count, &sets, &names) == 0) return 0;
    if (nx_write_environment.debug)
        print_debug_message("body tag %d is a ref_set member of %d sets\n", object, count);
    int found = 0;
    // The loop does not stop at a match, so the debug output lists every set; a later mismatch
    // leaves found at 1.
    for (int i = 0; i < count; ++i) {
        if (nx_write_environment.debug)
            print_debug_message("refset name %d = %s\n", i + 1, names[i]);
        if (std::strcmp(names[i], name) == 0) found = 1;
    }
    free_ref_set_names(count, sets, names);
    return found;
}
