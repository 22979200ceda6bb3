/*
 * Wraps kernel calls for the bridge's builders. The two list functions share one path that opens a
 * list and then fills it, both steps writing their ifail to ps_ifail, so a caller reads that cell
 * before making the next list. The mark functions work as a pair: the mark taken before a build is
 * handed back to undo it.
 */
#include "parasolid/bridge/kernel_lists.h"

#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"

int ps_ifail = 0;

namespace {

// CRLIST then PTTGLI (tags) or PTINLI (integers), count values from position 1.
int create_list(bool tags, const int* values, int count, int* list)
{
    int type = tags ? KI_list_tags : KI_list_integers;
    if (ps_call(CRLIST, &type, list, &ps_ifail) != 0)
        return ps_error_return("Error %d in opening list entity\n", ps_ifail);
    // The kernel takes its arguments by address, so even the constant start position needs a
    // variable.
    const int first = 1;
    if (ps_call(tags ? PTTGLI : PTINLI, list, &first, &count, values, &ps_ifail) == 0) return 0;
    if (tags) return ps_error_return("Error %d in creating tag list entity\n", ps_ifail);
    return ps_error_return("Error %d in creating integer list entity\n", ps_ifail);
}

} // namespace

int create_ps_tag_list(const int* tags, int count, int* list)
{
    return create_list(true, tags, count, list);
}

int create_ps_int_list(const int* values, int count, int* list)
{
    return create_list(false, values, count, list);
}

void drop_kernel_entity(int tag)
{
    if (tag == 0) return;
    // A local ifail keeps this deletion from overwriting the list code still held in ps_ifail.
    int ifail = 0;
    ps_call(DELENT, &tag, &ifail);
}

Build_Mark set_build_mark()
{
    Build_Mark mark;
    const PK_MARK_create_o_t options;
    // The pk value counts only when set is true, which back_to_build_mark tests first.
    mark.set = pk_call(PK_MARK_create_2, &options, &mark.pk) == 0;
    return mark;
}

void back_to_build_mark(const Build_Mark& mark)
{
    if (!mark.set) return;
    const PK_MARK_goto_o_t options;
    pk_call(PK_MARK_goto_2, mark.pk, &options);
}
