/*
 * Sews the bodies in a list of kernel tags and writes the result over the same list. Tags are
 * sorted into bodies and wire assemblies; the bodies are sewn in one or more batches, and the
 * assemblies are appended unchanged behind them. One roll back mark is set before the first batch,
 * so that a refused batch or too many results undo the whole run. The roll back interface to use
 * is probed once and remembered until it is reset. Error callbacks are suspended for the batches
 * and restored last, after any roll back.
 */
#include "parasolid/bridge/topology/ps_sewing.h"

#include <algorithm>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double SEW_TOLERANCE_DEFAULT = 1e-4; // metres
constexpr double MILLIMETRES_PER_METRE = 1000.0;
constexpr int SEW_ITERATIONS_DEFAULT = 5;
constexpr int SEW_CHOP_DEFAULT = 5;
// Fewer bodies than this many times the divisor are sewn in one batch.
constexpr int SEW_BATCH_THRESHOLD = 50;
// The first and third mode mean one batch for all bodies; any other value lets the number of
// bodies decide.
constexpr int SEW_BATCH_MODE_SINGLE = 0;
constexpr int SEW_BATCH_MODE_SPLIT = 2;
constexpr int SEW_BATCH_MODE_LAST = 3;
constexpr int PROBLEM_EDGES_PER_LINE = 20;

enum class Sew_Environment { unknown, ps, nx_jt };
// Kept between calls, so the probe is made once until reset_sewing_environment clears it.
Sew_Environment sew_environment = Sew_Environment::unknown;

} // namespace

// The setting is in millimetres and the kernel works in metres: 0.05 gives 0.00005. Zero or a
// negative setting selects the default of 0.0001 metres.
double ps_sew_tolerance()
{
    return pssew_tolerance > 0.0 ? pssew_tolerance / MILLIMETRES_PER_METRE : SEW_TOLERANCE_DEFAULT;
}

// A setting above 1 is taken as the count, so 3 gives 3. Otherwise the default marker gives 5 and
// anything else 1, which means plain sewing without increments.
int ps_sew_iterations()
{
    if (sew_increm > 1) return sew_increm;
    return sew_increm == PS_SEW_INCREM_DEFAULT ? SEW_ITERATIONS_DEFAULT : 1;
}

// Built afresh from the current settings for every batch. Disjoint results are refused, and
// problems are reported because the trace after each batch prints them.
PK_BODY_sew_bodies_o_t ps_sew_options()
{
    PK_BODY_sew_bodies_o_t o;
    o.o_t_version = 8;
    o.allow_disjoint_result = PK_LOGICAL_false;
    o.check_results = PK_LOGICAL_true;
    o.report_problems = PK_LOGICAL_true;
    o.method = KI_sew_method_default;
    o.duplicate_faces = open_solid_environment.sew_delete_duplicates ? KI_sew_delete_duplicates
                                                                     : KI_sew_keep_duplicates;
    o.number_of_iterations = ps_sew_iterations();
    o.iteration_tolerances = nullptr;
    o.edge_matching = KI_sew_edge_matching;
    o.sheet_check = KI_sew_sheet_check;
    o.orientation = KI_sew_orientation;
    o.result_form = KI_sew_result_form;
    return o;
}

// Does not return null, so the name can go straight into a message. An unknown type differs from
// the kernel's own unspecified one by its small first letter.
const char* ps_sew_problem_name(int type)
{
    switch (type) {
    case KI_sew_overlapping: return "Overlapping sheets";
    case KI_sew_many_sheets: return "More than 2 sheets meet along a common edge";
    case KI_sew_twisted: return "Sheet body twisted";
    case KI_sew_unspecified: return "Unspecified sewing problem";
    default: return "unspecified sewing problem";
    }
}

// May be called before every batch with the same record. The callbacks are saved on the first
// successful query alone; a later call finds the null ones registered here, and saving those would
// lose the originals.
void suspend_ps_error_callbacks(Ps_Saved_Callbacks* saved, Ps_Print print)
{
    PK_ERROR_frustrum_t now;
    if (int code = pk_call(PK_ERROR_ask_callbacks, &now)) {
        print("ERROR : %d Asking Parasolid Error handling \n", code);
        return;
    }
    if (!saved->asked) {
        saved->callbacks = now;
        saved->asked = true;
    }
    // With no handler registered there is nothing to switch off.
    if (now.handler_fn == nullptr) return;
    if (int code = pk_call(PK_ERROR_register_callbacks, PK_ERROR_frustrum_t{}))
        print("ERROR : %d Registering Null Parasolid Error handling \n", code);
}

// Does nothing when the callbacks were never obtained, as in a run without a sewn batch;
// registering the empty record would remove the handler in place.
void resume_ps_error_callbacks(const Ps_Saved_Callbacks& saved, Ps_Print print)
{
    if (!saved.asked) return;
    if (int code = pk_call(PK_ERROR_register_callbacks, saved.callbacks))
        print("ERROR : %d Registering UG Parasolid Error handling \n", code);
}

// To be called when the kernel session may have changed, because the remembered answer then need
// not hold; the next sewing probes again.
void reset_sewing_environment()
{
    sew_environment = Sew_Environment::unknown;
}

namespace {

struct Sew_Input {
    std::vector<int> bodies, assemblies;
};

// The second type code tells the class. A tag that is neither body nor assembly, or that the
// kernel refuses, is noted on the debug channel and enters neither list, so it is absent from the
// tags written back after a sewing.
void classify_tags(const int* tags, int ntags, Sew_Input* in)
{
    for (int i = 0; i < ntags; ++i) {
        int tag = tags[i], ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
        ps_call(ENENTY, &tag, &ntypes, types, &ifail);
        if (ifail == 0 && types[1] == KI_class_body) {
            in->bodies.push_back(tag);
        } else if (ifail == 0 && types[1] == KI_class_assembly) {
            in->assemblies.push_back(tag);
        } else {
            print_debug_message("DEBUG : ENENTY on pstags[%d] (%d), returns ifail=%d, ntypes= %d\n",
                                i, tag, ifail, ntypes);
            print_debug_message("       types[1] = %d\n", types[1]);
        }
    }
    print_debug_message("INFO : ntags = %d, nsew = %d, nassm = %d\n", ntags,
                        static_cast<int>(in->bodies.size()),
                        static_cast<int>(in->assemblies.size()));
}

void report_entities_created(const Sew_Input& in)
{
    const int nb = static_cast<int>(in.bodies.size());
    const int na = static_cast<int>(in.assemblies.size());
    print_write_message("INFO : Entities Created");
    if (nb == 1) print_message_continuation(" : 1 Body");
    if (nb > 1) print_message_continuation(" : %d Bodies", nb);
    if (na == 1) print_message_continuation(" : 1 Wire Assembly");
    if (na > 1) print_message_continuation(" : %d Wire Assemblies", na);
    print_message_continuation("\n");
}

// The failed face count matters just for a failed brep; for source kind 0 it is ignored.
void announce_sewing(int source_kind, int failed_faces)
{
    if (source_kind == 0)
        print_write_message("INFO : Open Solid with more than one face successfully translated "
                            "separately\n");
    else if (failed_faces == 0)
        print_write_message("INFO : Failed Brep Solid with ALL faces successfully translated "
                            "separately\n");
    else
        print_write_message("INFO : Failed Brep Solid with NOT ALL faces successfully translated "
                            "separately\n");
    print_write_message("INFO : Invoking Parasolid Sewing - tolerance = %g metres\n",
                        ps_sew_tolerance());
    if (ps_sew_iterations() > 1)
        print_write_message("INFO :   Incremental Parasolid Sewing -  Num iterations = %d\n",
                            ps_sew_iterations());
}

// The start and length of every batch.
std::vector<std::pair<int, int>> plan_batches(int n, int batch_mode)
{
    if (batch_mode == SEW_BATCH_MODE_SINGLE || batch_mode == SEW_BATCH_MODE_LAST) return {{0, n}};
    int divisor =
        open_solid_environment.sew_chop_set ? open_solid_environment.sew_chop : SEW_CHOP_DEFAULT;
    // Guards the division below against a setting of zero or less.
    if (divisor < 1) divisor = 1;
    if (n < SEW_BATCH_THRESHOLD * divisor) {
        print_debug_message("INFO : Re-try sew of %d bodies in a single batch\n", n);
        return {{0, n}};
    }
    // With 253 bodies and a divisor of 5 the size is 50: four batches of 50 start at 0, 50, 100
    // and 150, and the last takes the 53 from 200 on. The remainder joins the last batch instead
    // of forming a tiny one of its own.
    const int size = n / divisor;
    std::vector<std::pair<int, int>> batches;
    for (int first = 0; first < n; first += size) {
        const bool last = n - first < 2 * size;
        batches.emplace_back(first, last ? n - first : size);
        if (last) break;
    }
    return batches;
}

// Finds out by trial whether the older roll back calls work in this session. If setting a mark is
// refused, the PK marks are used from then on; if it succeeds, the trial mark is rolled back at
// once, before any sewing has been done.
void decide_sewing_environment()
{
    if (sew_environment != Sew_Environment::unknown) return;
    int ifail = 0;
    if (ps_call(ROLSMK, &ifail) != 0) {
        sew_environment = Sew_Environment::nx_jt;
        print_debug_message("INFO : Sewing in NX/JT environment (%d)\n", ifail);
        return;
    }
    ps_call(ROLBLM, &ifail);
    sew_environment = Sew_Environment::ps;
    print_debug_message("INFO : Sewing in PS environment (%d)\n", ifail);
}

// pk is filled in just when PK marks are used; the other interface has no mark to name and goes
// back to its latest one.
struct Sew_Mark {
    bool set = false;
    PK_MARK_t pk = 0;
};

// A failure is reported but does not stop the sewing; set then stays false and a later roll back
// is skipped.
void set_sew_mark(Sew_Mark* mark)
{
    int code = 0;
    if (sew_environment == Sew_Environment::ps)
        ps_call(ROLSMK, &code);
    else
        code =
            pk_call(PK_MARK_create_2, static_cast<const PK_MARK_create_o_t*>(nullptr), &mark->pk);
    if (code != 0)
        print_error_message("Error %d in attempting to set a roll back mark in sew bodies\n", code);
    mark->set = code == 0;
}

// Must use the same interface as set_sew_mark, so the environment may not be reset between the
// two.
void roll_back_sewing(const Sew_Mark& mark)
{
    if (!mark.set) return;
    int code = 0;
    if (sew_environment == Sew_Environment::ps) {
        ps_call(ROLBLM, &code);
    } else {
        PK_MARK_goto_o_t o;
        o.o_t_version = 1;
        o.mode = KI_mark_goto_plain;
        code = pk_call(PK_MARK_goto_2, mark.pk, static_cast<const PK_MARK_goto_o_t*>(&o));
    }
    if (code != 0) print_error_message("Error %d in attempting to roll back in sew bodies\n", code);
}

// The vertices of one problem edge, in model units.
void trace_problem_edge(int edge)
{
    // Gets the edge's vertices as a kernel list, copies them out and deletes the list before the
    // loop, so that the early continues below cannot leave it behind.
    int list = 0, count = 0, ifail = 0, cls = KI_class_vertex;
    if (ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail) != 0) {
        print_debug_message("DEBUG : ifail = %d getting edge %d verts\n", ifail, edge);
        return;
    }
    std::vector<int> vertices(count > 0 ? count : 0);
    const int first = 1;
    if (count > 0) ps_call(GTTGLI, &list, &first, &count, vertices.data(), &ifail);
    ps_call(DELENT, &list, &ifail);
    for (int v : vertices) {
        int point = 0, kind = 0;
        double xyz[3] = {0, 0, 0};
        // A vertex without a readable point is skipped with a message and the others are still
        // traced.
        if (ps_call(IDPOFV, &v, &point, &ifail) != 0) {
            print_debug_message("DEBUG : ifail %d from IDPOFV\n", ifail);
            continue;
        }
        if (ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0) {
            print_debug_message("DEBUG : ifail %d from OUTPOI\n", ifail);
            continue;
        }
        print_debug_message("DEBUG : Edge (%d), vert (%d), point (%d) edge vertex coords (%f %f "
                            "%f)\n",
                            edge, v, point, xyz[0] * scale_factor, xyz[1] * scale_factor,
                            xyz[2] * scale_factor);
    }
}

// Prints nothing unless debugging is on, which also saves the kernel queries for each edge.
void trace_problems(int n, const PK_BODY_problem_group_t* groups)
{
    if (!ps_kwl_debug) return;
    for (int g = 0; g < n; ++g) {
        const PK_BODY_problem_group_t& p = groups[g];
        print_info_message("INFO : problem group %d, type = %d (%s), nedges = %d\n", g, p.type,
                           ps_sew_problem_name(p.type), p.n_edges);
        for (int e = 0; e < p.n_edges; ++e) {
            // Ends the line after every 20th edge and after the last: 45 edges give lines of 20,
            // 20 and 5.
            const bool end = (e + 1) % PROBLEM_EDGES_PER_LINE == 0 || e + 1 == p.n_edges;
            print_message_continuation("%d%c", p.edges[e], end ? '\n' : ' ');
        }
        for (int e = 0; e < p.n_edges; ++e) trace_problem_edge(p.edges[e]);
    }
}

// The message must hold one %d for the kernel code. Null arrays are passed over, as a batch may
// have no sewn bodies, unsewn bodies or problems.
void free_sew_array(void* memory, const char* message)
{
    if (memory == nullptr) return;
    if (int code = pk_call(PK_MEMORY_free, memory)) print_error_message(message, code);
}

// One batch: the sewn then the unsewn bodies appended to out. 0, or the kernel's code.
int sew_batch(const int* bodies, int first, int n, std::vector<int>* out)
{
    print_debug_message("INFO : Sewing %d ents from sew_bodies[%d]\n", n, first);
    bodies += first;
    int previous = 0;
    const int set =
        pk_call(PK_SESSION_set_behaviour, static_cast<int>(KI_behaviour_sewing), &previous);
    if (set != 0) print_error_message("Error %d in setting behaviour\n", set);
    const PK_BODY_sew_bodies_o_t o = ps_sew_options();
    int nsewn = 0, nunsewn = 0, nproblems = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t* problems = nullptr;
    const int code = pk_call(PK_BODY_sew_bodies, n, bodies, ps_sew_tolerance(),
                             static_cast<const PK_BODY_sew_bodies_o_t*>(&o), &nsewn, &sewn,
                             &nunsewn, &unsewn, &nproblems, &problems);
    // Reverts the session behaviour before the sewing code is looked at, so that a failed sewing
    // does not leave it changed. If setting it failed, previous holds no valid value and nothing
    // is reverted.
    if (set == 0) {
        int ignored = 0;
        if (int back = pk_call(PK_SESSION_set_behaviour, previous, &ignored))
            print_error_message("Error %d in reverting behaviour\n", back);
    }
    if (code != 0) {
        print_error_message("Error %d in attempting to sew bodies\n", code);
        return code;
    }
    print_write_message("INFO : SEWING :");
    print_message_continuation(" After: %d Sewn ;", nsewn);
    print_message_continuation(" %d Unsewn ;", nunsewn);
    print_message_continuation(" %d Problems\n", nproblems);
    out->insert(out->end(), sewn, sewn + nsewn);
    // Bodies that found no partner are kept as well; without this they would vanish from the
    // caller's list.
    out->insert(out->end(), unsewn, unsewn + nunsewn);
    trace_problems(nproblems, problems);
    free_sew_array(sewn, "ERROR : %d Freeing sewn body array \n");
    free_sew_array(unsewn, "ERROR : %d Freeing unsewn body array \n");
    free_sew_array(problems, "ERROR : %d Freeing problem groups array \n");
    return 0;
}

// Filled over all batches. After a failure, out may hold bodies the roll back has removed, so it
// must not be used when failed is set.
struct Sew_Outcome {
    std::vector<int> out;
    int batches_sewn = 0;
    bool failed = false;
};

// Every batch in turn under one mark; a refused batch, or bodies beyond the room, roll all of
// them back.
void sew_batches(const Sew_Input& in, int batch_mode, int room, Sew_Outcome* r)
{
    const auto batches = plan_batches(static_cast<int>(in.bodies.size()), batch_mode);
    // Has to come before the mark, since the environment decides which kind of mark is set.
    decide_sewing_environment();
    Sew_Mark mark;
    set_sew_mark(&mark);
    Ps_Saved_Callbacks saved;
    for (const auto& [first, count] : batches) {
        if (count == 1) { // a body left over is passed on unsewn
            r->out.push_back(in.bodies[first]);
            continue;
        }
        suspend_ps_error_callbacks(&saved, print_error_message);
        if (sew_batch(in.bodies.data(), first, count, &r->out) != 0) {
            r->failed = true;
            break;
        }
        ++r->batches_sewn;
    }
    // Checked while the mark can still be used: with a capacity of 10 and 2 assemblies the room is
    // 8, and a ninth body makes the run fail and roll back.
    if (!r->failed && static_cast<int>(r->out.size()) > room) {
        print_error_message("Error - %d sewn bodies do not fit %d tags\n",
                            static_cast<int>(r->out.size()), room);
        r->failed = true;
    }
    if (r->failed) roll_back_sewing(mark);
    resume_ps_error_callbacks(saved, print_error_message);
}

} // namespace

int sew_ps_bodies(int source_kind, const int* failed_faces, int* tags, int* ntags, int capacity,
                  int* batch_mode)
{
    Sew_Input in;
    classify_tags(tags, *ntags, &in);
    if (*ntags > 0) report_entities_created(in);
    // With sewing off, fewer than two bodies or split_brep set, the list is handed back as it
    // came, in its original order.
    if (pssew == 0 || in.bodies.size() < 2 || split_brep) return *ntags > 0 ? 0 : -1;
    announce_sewing(source_kind, failed_faces != nullptr ? *failed_faces : 0);
    Sew_Outcome r;
    sew_batches(in, *batch_mode, capacity - static_cast<int>(in.assemblies.size()), &r);
    // Appended after the sewing; the room passed above was reduced by their number, so that both
    // fit the caller's array.
    r.out.insert(r.out.end(), in.assemblies.begin(), in.assemblies.end());
    if (r.failed) {
        // A failure in single batch mode is final and empties the list. In another mode the
        // original tags stay, the run is marked as failed and the mode is switched to single, so
        // that a further call with the same variables tries one batch.
        if (*batch_mode == SEW_BATCH_MODE_SINGLE) {
            *ntags = 0;
            return -1;
        }
        run_status.write_status = RUN_STATUS_FAILED;
        *batch_mode = SEW_BATCH_MODE_SINGLE;
        return *ntags > 0 ? 0 : -1;
    }
    std::copy(r.out.begin(), r.out.end(), tags);
    *ntags = static_cast<int>(r.out.size());
    // Tells the caller that the result comes from separate batches, whose bodies have not been
    // sewn to each other.
    if (r.batches_sewn > 1) *batch_mode = SEW_BATCH_MODE_SPLIT;
    return *ntags > 0 ? 0 : -1;
}
