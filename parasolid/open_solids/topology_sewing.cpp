/*
 * Sews the given bodies together in Parasolid, retries when a whole brep does not come out as
 * solids only, then subtracts the other sewn bodies from the largest solid and reports the result.
 * sew_topology_bodies runs these steps in order and hands one Try_State through them: sew_tries
 * fills it, subtract_voids edits its tag list, and the mass report reads that list last. Marks are
 * set ahead of the kernel changes that may be undone. The kernel measures in metres; printed
 * volumes, areas and centres are converted to model units.
 */
#include "parasolid/open_solids/topology_sewing.h"

#include <algorithm>
#include <cmath>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/prep/trace_files.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SEW_TRIES = 4;
constexpr double MASS_ACCURACY = 0.95;
// Factors from the kernel's metres to millimetres, by power of length; dividing by the same power
// of unit() then gives model units.
constexpr double MM3_PER_M3 = 1e9, MM2_PER_M2 = 1e6, MM_PER_M = 1000.0;
constexpr double TOLERANCE_GROWTH = 1e-7;
constexpr double UNIT_MATCH = 1e-7;
constexpr double INCHES_MM = 25.4, METRES_MM = 1000.0;
constexpr double VOLUME_WIDE = 0.001, VOLUME_NARROW = 1e-6;

// Outcome of one sew call, held in vectors so that it outlives the kernel's own arrays, which
// sew() frees.
struct Sewn {
    std::vector<int> sewn, unsewn;
    int problems = 0;
};

// Millimetres in one model unit; a factor of zero or less counts as 1, which keeps the divisions
// by it defined.
double unit()
{
    return units_factor > 0.0 ? units_factor : 1.0;
}

// Callers keep the result and skip roll_back() when it is false, since that would return to some
// earlier mark and undo more than the step at hand.
bool set_mark()
{
    int ifail = 0;
    return ps_call(ROLSMK, &ifail) == 0;
}

bool roll_back()
{
    int ifail = 0;
    return ps_call(ROLBLM, &ifail) == 0;
}

// The count comes with a kernel list that is not needed and is deleted at once. A failed query
// gives -1, which cannot match the single-face test in count_sewn().
int faces_of(int body)
{
    int list = 0, count = 0, ifail = 0, cls = KI_class_face;
    if (ps_call(IDCOEN, &body, &cls, &list, &count, &ifail) != 0) return -1;
    drop_kernel_entity(list);
    return count;
}

// A body whose type cannot be read counts as not solid, and so against a try being all solid.
bool is_solid(int body)
{
    int type = 0, ifail = 0;
    return ps_call(ENBYTY, &body, &type, &ifail) == 0 && type == KI_body_solid;
}

// The message needs one %d for the error code. A failed release is only reported; the sewing
// result stands.
void free_array(void* memory, const char* message)
{
    if (memory == nullptr) return;
    if (int code = pk_call(PK_MEMORY_free, memory)) print_info_message(message, code);
}

// Returns the kernel's code; on failure the two body lists in out stay as they were. Of the
// problem groups only their number is kept.
int sew(const std::vector<int>& bodies, double tolerance, Sewn* out)
{
    const PK_BODY_sew_bodies_o_t o = ps_sew_options();
    int nsewn = 0, nunsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t* problems = nullptr;
    const int code = pk_call(PK_BODY_sew_bodies, static_cast<int>(bodies.size()), bodies.data(),
                             tolerance, static_cast<const PK_BODY_sew_bodies_o_t*>(&o), &nsewn,
                             &sewn, &nunsewn, &unsewn, &out->problems, &problems);
    if (code != 0) return code;
    out->sewn.assign(sewn, sewn + nsewn);
    out->unsewn.assign(unsewn, unsewn + nunsewn);
    free_array(sewn, "ERROR : %d Freeing sewn body array \n");
    free_array(unsewn, "ERROR : %d Freeing unsewn body array \n");
    free_array(problems, "ERROR : %d Freeing problem groups array \n");
    return 0;
}

// The unit line after a volume; the unit's size follows " cubic units" when asked.
void unit_line(bool tell_unit)
{
    const double u = unit();
    if (std::fabs(u - 1.0) <= UNIT_MATCH)
        print_message_continuation(" cubic mms\n");
    else if (std::fabs(u - INCHES_MM) <= UNIT_MATCH)
        print_message_continuation(" cubic ins\n");
    else if (std::fabs(u - METRES_MM) <= UNIT_MATCH)
        print_message_continuation(" cubic metres\n");
    else {
        print_message_continuation(" cubic units\n");
        if (tell_unit) print_info_message("INFO : 1 unit = %f mms\n", u);
    }
}

void volume_line(const char* head, double volume, bool tell_unit)
{
    // Cubic metres to cubic model units: 2e-6 with a unit of 25.4 mm is 2000 / 16387.064, printed
    // as 0.12205.
    const double v = volume * MM3_PER_M3 / (unit() * unit() * unit());
    // Smaller values get more digits: 0.00005 prints as 0.00005000, while 1e-6 and below, zero
    // included, goes to exponent form.
    if (v > VOLUME_WIDE)
        print_info_message("%s%.5f", head, v);
    else if (v > VOLUME_NARROW)
        print_info_message("%s%.8f", head, v);
    else
        print_info_message("%s%e", head, v);
    unit_line(tell_unit);
}

// MASSPR (option, accuracy 0.95): the amount, periphery and centre of one body.
int mass_of(int body, int option, double* amount, double* periphery, double centre[3])
{
    int one = 1, lists[5] = {0, 0, 0, 0, 0}, ifail = 0;
    const double accuracy = MASS_ACCURACY;
    ps_call(MASSPR, &one, &body, &option, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3],
            &lists[4], &ifail);
    if (ifail == 0) {
        // Amount is read from the first list, centre from the third and periphery from the fifth;
        // a null output pointer skips its read.
        int first = 1, three = 3, read = 0;
        if (amount != nullptr) ps_call(GTRLLI, &lists[0], &first, &one, amount, &read);
        if (periphery != nullptr) ps_call(GTRLLI, &lists[4], &first, &one, periphery, &read);
        if (centre != nullptr) ps_call(GTRLLI, &lists[2], &first, &three, centre, &read);
    }
    // Runs after a failed calculation too, and covers the lists that were not read.
    for (int list : lists) drop_kernel_entity(list);
    return ifail;
}

struct Try_State {
    // input is what the next try sews; leftover holds the sheets moved out of it until the last
    // try or the final tag list.
    std::vector<int> input, leftover;
    double first_tol = 0, tol = 0;
    Sewn result;
    bool sewn_once = false, failed = false;
    // largest stays 0 until find_largest() has measured a body, and 0 keeps the subtraction from
    // running.
    int last_code = 0, solids = 0, largest = 0;
    std::vector<int> tags;
};

// The sewn bodies counted: solids, and single-face sheets set aside in the early tries.
bool count_sewn(Try_State& s, int u)
{
    s.solids = 0;
    bool took_single = false;
    for (int body : s.result.sewn) {
        const int n = faces_of(body);
        if (is_solid(body)) {
            ++s.solids;
            print_info_message("INFO : Solid body with %d faces\n", n);
            continue;
        }
        const auto in = std::find(s.input.begin(), s.input.end(), body);
        // A one-face sheet still found under an input tag was joined to nothing. Moving it out of
        // the input changes what the next try sews; the last try (u = 3) sets nothing aside.
        if (u <= 2 && n == 1 && in != s.input.end()) {
            s.input.erase(in);
            s.leftover.push_back(body);
            took_single = true;
        } else {
            print_info_message("INFO : Sheet body with %d faces\n", n);
        }
    }
    return took_single;
}

void find_largest(Try_State& s)
{
    // Starting below zero lets a body of zero volume be chosen. Of equal volumes the first wins,
    // and a body whose calculation fails is passed over.
    double largest = -1.0;
    for (int body : s.result.sewn) {
        double volume = 0.0;
        if (mass_of(body, KI_mass_periphery, &volume, nullptr, nullptr) != 0) continue;
        volume_line("INFO : Shell with volume ", volume, body == s.result.sewn.front());
        if (volume > largest) {
            largest = volume;
            s.largest = body;
        }
    }
}

void sew_tries(int mode, const std::vector<int>& wires, Try_State& s)
{
    const size_t start = s.input.size();
    for (int u = 0; u < SEW_TRIES; ++u) {
        // The last try sews the full set again, so the sheets set aside go back in and leftover is
        // emptied to avoid listing them twice.
        if (u == SEW_TRIES - 1 && s.input.size() < start) {
            s.input.insert(s.input.end(), s.leftover.begin(), s.leftover.end());
            s.leftover.clear();
        }
        Trace_File trace;
        open_trace_file(&trace);
        // The mark must precede the sew: rolling back to it restores the bodies that s.input still
        // names.
        const bool marked = set_mark();
        Sewn now;
        s.last_code = sew(s.input, s.tol, &now);
        if (s.last_code != 0) {
            s.failed = true;
            commit_trace_file(&trace);
            return;
        }
        // Stored before count_sewn(), which reads the sewn bodies from the state.
        s.result = now;
        s.sewn_once = true;
        s.tags = now.sewn;
        s.tags.insert(s.tags.end(), now.unsewn.begin(), now.unsewn.end());
        s.tags.insert(s.tags.end(), wires.begin(), wires.end());
        const bool took_single = count_sewn(s, u);
        // A sheet just set aside is still in now.sewn, so it makes this false. An empty sewn list
        // gives 0 == 0 and is accepted.
        const bool all_solid = s.solids == static_cast<int>(now.sewn.size());
        // roll_back() stands last so that it runs only when another try will follow; if it fails,
        // the present result is kept.
        if (!all_solid && mode == TOPOLOGY_SEW_BREP_WHOLE && u < SEW_TRIES - 1 && marked &&
            roll_back()) {
            // The tolerance doubles only when the input did not change. From 1e-5 with no sheets
            // set aside, the tries use 1e-5, 2e-5, 4e-5 and, after the reset below, 1e-5.
            if (u < 2 && !took_single) s.tol *= 2;
            if (u == 2) s.tol = s.first_tol;
            discard_trace_file(&trace);
            continue;
        }
        if (mode == TOPOLOGY_SEW_BREP_WHOLE && now.sewn.size() > 1 && s.solids > 1) find_largest(s);
        commit_trace_file(&trace);
        return;
    }
}

// The single body of a subtraction's result list (deleted afterwards); 0 when there is none.
int result_body(int results, int nresults)
{
    int body = 0, first = 1, ifail = 0;
    // Anything but exactly one resulting body yields 0, which the callers treat as a failed
    // subtraction.
    if (nresults == 1) ps_call(GTTGLI, &results, &first, &first, &body, &ifail);
    drop_kernel_entity(results);
    return ifail == 0 ? body : 0;
}

void remove_tag(std::vector<int>* tags, int tag)
{
    tags->erase(std::remove(tags->begin(), tags->end(), tag), tags->end());
}

// The other sewn bodies subtracted one by one from the first tag; true when one was.
bool subtract_one_at_a_time(Try_State& s, const std::vector<int>& tools)
{
    bool made = false;
    for (int tool : tools) {
        const bool marked = set_mark();
        // The target is read afresh each round, so each success builds on the body made by the one
        // before. The caller must have put the largest solid first.
        int list = 0, results = 0, nresults = 0, ifail = 0, target = s.tags.front();
        const int one[1] = {tool};
        if (create_ps_tag_list(one, 1, &list) == 0)
            ps_call(SUBBYS, &target, &list, &results, &nresults, &ifail);
        const int body = ifail == 0 && list != 0 ? result_body(results, nresults) : 0;
        if (body == 0) {
            // Undoes this tool only; earlier successes lie before the mark, and the tool's tag
            // stays in the list as a separate body.
            if (marked) roll_back();
            if (ifail == KI_non_manifold)
                print_info_message("Subtraction failure due to non-manifold condition\n");
            else
                print_info_message("Subtraction failure due to error %d\n", ifail);
            continue;
        }
        print_info_message("Subtract of %d from %d successful\n", tool, target);
        print_info_message("INFO : Single body %d created from 2 sewn bodies, %d and %d\n", body,
                           target, tool);
        s.tags.front() = body;
        remove_tag(&s.tags, tool);
        made = true;
    }
    return made;
}

void report_final_volume(int body)
{
    if (!is_solid(body)) return;
    double volume = 0.0;
    if (int code = mass_of(body, KI_mass_periphery, &volume, nullptr, nullptr)) {
        print_info_message("INFO : Body mass properties calculation failed %d\n", code);
        return;
    }
    volume_line("INFO : Final body with volume ", volume, true);
}

// Void bodies inside the largest solid subtracted from it, all at once or one at a time.
void subtract_voids(Try_State& s)
{
    const std::vector<int>& sewn = s.result.sewn;
    std::vector<int> tools;
    for (int b : sewn)
        if (b != s.largest) tools.push_back(b);
    // Moves the largest solid to the front, the place both ways of subtracting replace with their
    // result.
    remove_tag(&s.tags, s.largest);
    s.tags.insert(s.tags.begin(), s.largest);
    const bool marked = set_mark();
    int list = 0, results = 0, nresults = 0, ifail = 0, target = s.largest;
    if (create_ps_tag_list(tools.data(), static_cast<int>(tools.size()), &list) == 0)
        ps_call(SUBBYS, &target, &list, &results, &nresults, &ifail);
    bool made = false;
    if (ifail == 0 && list != 0) {
        const int body = result_body(results, nresults);
        // A subtraction that ran but did not leave one body is rolled back, and the tools are not
        // tried singly.
        if (body != 0) {
            print_info_message("INFO : Single body created from %d sewn bodies\n",
                               static_cast<int>(sewn.size()));
            for (int tool : tools) remove_tag(&s.tags, tool);
            s.tags.front() = body;
            made = true;
        } else if (marked) {
            roll_back();
        }
    } else {
        print_info_message("Failure to subtract all void bodies\n");
        print_info_message("Attempt to subtract one at a time\n");
        // Return to the mark before the single attempts, which need the target and tools as they
        // were.
        if (marked) roll_back();
        made = subtract_one_at_a_time(s, tools);
    }
    if (made && sewn.size() > 1) report_final_volume(s.tags.front());
}

void report_mass_properties(const std::vector<int>& tags)
{
    for (int tag : tags) {
        int type = 0, ifail = 0;
        // Tags that give no body type are passed over, as are bodies that are neither solid nor
        // sheet.
        if (ps_call(ENBYTY, &tag, &type, &ifail) != 0) continue;
        if (type != KI_body_solid && type != KI_body_sheet) continue;
        double amount = 0, periphery = 0, c[3] = {0, 0, 0};
        if (int code = mass_of(tag, KI_mass_centre, &amount, &periphery, c)) {
            print_info_message("INFO : Body mass properties calculation failed %d\n", code);
            continue;
        }
        const double u = unit();
        if (type == KI_body_solid) {
            print_info_message("Solid body volume %f ", amount * MM3_PER_M3 / (u * u * u));
            print_message_continuation(" body area %f\n", periphery * MM2_PER_M2 / (u * u));
            print_info_message("Centre of gravity %f, %f, %f\n", c[0] * MM_PER_M / u,
                               c[1] * MM_PER_M / u, c[2] * MM_PER_M / u);
        } else {
            // For a sheet the amount is an area, hence the square factors: 0.01 square metres with
            // a unit of 25.4 mm is 10000 / 645.16, about 15.50003.
            print_info_message("Sheet body area %f\n", amount * MM2_PER_M2 / (u * u));
            print_info_message("Centre of area %f, %f, %f\n", c[0] * MM_PER_M / u,
                               c[1] * MM_PER_M / u, c[2] * MM_PER_M / u);
        }
    }
}

void announce(int mode, double tolerance)
{
    // With csgfix on, the word "Failed " is left out of the two brep messages; the open solid
    // message does not use it.
    const char* failed = csgfix == PS_CSGFIX_ON ? "" : "Failed ";
    if (mode == TOPOLOGY_SEW_BREP_WHOLE)
        print_info_message(
            "INFO : %sBrep Solid with ALL faces successfully translated separately\n", failed);
    else if (mode == TOPOLOGY_SEW_BREP_PARTIAL)
        print_info_message(
            "INFO : %sBrep Solid with NOT ALL faces successfully translated separately\n", failed);
    else
        print_info_message(
            "INFO : Open Solid with more than one face successfully translated separately\n");
    print_info_message("INFO : Invoking Parasolid Sewing - tolerance = %g metres\n", tolerance);
}

} // namespace

void sew_topology_bodies(int mode, const std::vector<int>& bodies, const std::vector<int>& wires,
                         std::vector<int>* tags)
{
    Ps_Saved_Callbacks saved;
    // Paired with the resume call near the end; keep early returns out of the steps between, or
    // the callbacks stay suspended.
    suspend_ps_error_callbacks(&saved, print_info_message);
    Try_State s;
    s.input = bodies;
    s.first_tol = s.tol = ps_sew_tolerance();
    // If the very first sew is refused, the caller's own tags are handed back unchanged.
    s.tags = *tags;
    announce(mode, s.tol);
    sew_tries(mode, wires, s);
    if (s.failed) {
        print_info_message("Error %d in attempting to sew bodies\n", s.last_code);
        run_status.write_status = RUN_STATUS_FAILED;
    } else {
        print_info_message("INFO : SEWING :");
        print_message_continuation(" After: %d Sewn ;", static_cast<int>(s.result.sewn.size()));
        print_message_continuation(" %d Unsewn ;", static_cast<int>(s.result.unsewn.size()));
        print_message_continuation(" %d Problems\n", s.result.problems);
        // Silent after the fourth try, which is back at the first tolerance.
        if (s.tol - s.first_tol > TOLERANCE_GROWTH)
            print_info_message("INFO : SEWING : tolerance increased to %g metres\n", s.tol);
    }
    if (!s.failed && mode == TOPOLOGY_SEW_BREP_WHOLE && s.solids > 1 && s.largest != 0)
        subtract_voids(s);
    // Added after the subtraction, which relies on the front of the list, and before the report so
    // that these sheets are measured too.
    s.tags.insert(s.tags.end(), s.leftover.begin(), s.leftover.end());
    if (mprops == MPROPS_ON && s.sewn_once) report_mass_properties(s.tags);
    resume_ps_error_callbacks(saved, print_info_message);
    *tags = s.tags;
}
