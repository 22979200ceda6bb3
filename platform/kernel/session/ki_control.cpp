// Marks, aborts, error callbacks, behaviours, memory: ROLSMK ROLBLM KABORT
// PK_MARK_create_2 PK_MARK_goto_2 PK_ERROR_ask_callbacks
// PK_ERROR_register_callbacks PK_SESSION_set_behaviour PK_SESSION_ask_behaviour
// PK_MEMORY_free.
#include "platform/kernel/core/call.h"
#include "platform/kernel/core/session.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace kernel;

namespace {

// Rolls the partition back to the mark and forgets the marks set after it.
void go_to_mark(Partition& p, size_t index)
{
    // The mark itself stays, so it can be returned to again. With three marks and index 0, the log
    // goes back to its size at the first mark and the other two are dropped.
    p.roll_back(p.marks[index].undo_size);
    p.marks.resize(index + 1);
}

// Both kinds of mark share one vector per partition, told apart by pk. A mark copies no model
// data: it notes the length of the undo log, so a mark set at 12 records is reached later by
// undoing back to 12. Ids come from the session's counter, so they do not repeat between
// partitions.
int set_mark(bool pk, int* id)
{
    Session* s = session();
    Partition& p = current_partition();
    Mark m;
    m.id = s->next_mark_id++;
    m.undo_size = p.undo.size();
    m.pk = pk;
    p.marks.push_back(m);
    if (id != nullptr) *id = m.id;
    return 0;
}

// Looks from the newest mark back and passes over PK marks. PK marks set after the one found are
// forgotten with it: for roll, PK, PK it goes to index 0 and both PK marks are lost. Calling it
// again returns to the same mark.
int roll_to_last_mark()
{
    Partition& p = current_partition();
    for (size_t i = p.marks.size(); i-- > 0;)
        if (!p.marks[i].pk) {
            go_to_mark(p, i);
            return 0;
        }
    return KI_no_mark;
}

// Searches every partition, not just the current one, and rolls back only the one that holds the
// mark. The id of a mark set by ROLSMK is not accepted here.
int goto_pk_mark(int mark)
{
    for (auto& p : session()->partitions)
        for (size_t i = 0; i < p->marks.size(); ++i)
            if (p->marks[i].id == mark && p->marks[i].pk) {
                go_to_mark(*p, i);
                return 0;
            }
    return KI_no_mark;
}

} // namespace

void ROLSMK(int* ifail)
{
    Call c("ROLSMK", ifail);
    if (!c.check(ifail)) return;
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // The option turns off ROLSMK and ROLBLM alone; the PK mark calls do not look at it.
        if (session()->options.no_roll_marks) return KI_no_mark;
        return set_mark(false, nullptr);
    });
}

void ROLBLM(int* ifail)
{
    Call c("ROLBLM", ifail);
    if (!c.check(ifail)) return;
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (session()->options.no_roll_marks) return KI_no_mark;
        return roll_to_last_mark();
    });
}

// May run in a signal handler: it only sets a flag (and journals when no call
// runs, which a handler interrupting kernel work never sees).
void KABORT(const int* code, int* ifail)
{
    if (ifail == nullptr) return;
    Session* s = session();
    // Comes before the session is used below, since an abort can arrive when there is none.
    if (s == nullptr) {
        *ifail = KI_no_session;
        return;
    }
    if (code == nullptr || *code != KI_abort_operation) {
        *ifail = KI_bad_argument;
        return;
    }
    *ifail = 0;
    // With no call running the request succeeds but sets no flag, so it is not left waiting to
    // stop a later call.
    if (s->call_depth > 0)
        abort_requested = 1;
    else if (journal_on())
        journal_write("KABORT(code=" + std::to_string(*code) + ") -> ifail=0");
}

PK_ERROR_code_t PK_MARK_create_2(const PK_MARK_create_o_t* options, PK_MARK_t* mark)
{
    Call c("PK_MARK_create_2");
    if (!c.check(mark)) return c.code();
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        // Null options are accepted; given ones must have version 1.
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return set_mark(true, mark);
    });
    // The result of run is not returned directly, because the mark has to be recorded between the
    // run and the return.
    c.out("mark", *mark);
    return c.code();
}

PK_ERROR_code_t PK_MARK_goto_2(PK_MARK_t mark, const PK_MARK_goto_o_t* options)
{
    Call c("PK_MARK_goto_2");
    if (!c.check(&mark)) return c.code();
    c.in("mark", mark);
    if (options != nullptr) c.in("version", options->o_t_version).in("mode", options->mode);
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        if (options != nullptr &&
            (options->o_t_version != 1 || options->mode != KI_mark_goto_plain))
            return KI_bad_argument;
        return goto_pk_mark(mark);
    });
}

PK_ERROR_code_t PK_ERROR_ask_callbacks(PK_ERROR_frustrum_t* callbacks)
{
    Call c("PK_ERROR_ask_callbacks");
    if (!c.check(callbacks)) return c.code();
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        *callbacks = session()->callbacks;
        return 0;
    });
}

PK_ERROR_code_t PK_ERROR_register_callbacks(PK_ERROR_frustrum_t callbacks)
{
    Call c("PK_ERROR_register_callbacks");
    if (!c.check(&callbacks)) return c.code();
    // Recorded only as present or not, so the function's address stays out of the record.
    c.in("handler", callbacks.handler_fn != nullptr ? 1 : 0);
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        // Replaces the whole set and does not hand back the old one. A caller that wants to
        // restore it must ask for it first.
        session()->callbacks = callbacks;
        return 0;
    });
}

PK_ERROR_code_t PK_SESSION_set_behaviour(int behaviour, int* previous)
{
    Call c("PK_SESSION_set_behaviour");
    if (!c.check(previous)) return c.code();
    c.in("behaviour", behaviour);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        *previous = session()->behaviour;
        // The old value is read out before this line; the other way round, previous would receive
        // the new one.
        session()->behaviour = behaviour;
        return 0;
    });
    c.out("previous", *previous);
    return c.code();
}

PK_ERROR_code_t PK_SESSION_ask_behaviour(int* behaviour)
{
    Call c("PK_SESSION_ask_behaviour");
    if (!c.check(behaviour)) return c.code();
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        *behaviour = session()->behaviour;
        return 0;
    });
    c.out("behaviour", *behaviour);
    return c.code();
}

PK_ERROR_code_t PK_MEMORY_free(void* memory)
{
    Call c("PK_MEMORY_free");
    if (!c.check(&memory)) return c.code();
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        // Frees a single block, which must come from malloc or its kin, and does nothing for null.
        // Pointers held inside the block are not followed, so arrays such as original and product
        // in a tracking record need their own calls before the block that holds them.
        std::free(memory);
        return 0;
    });
}
