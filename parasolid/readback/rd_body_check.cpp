// The kernel check of a body before it is read back, its faults reported one by one.
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int POSITION_VALUES = 3;
constexpr int FACE_PAIR = 2;

// The faults of one check: token, entity at fault, the list of reals that locates it.
struct Faults {
    std::vector<int> tokens, entities, positions;
};

// The identifier of a kernel entity, 0 when it has none.
int identifier_of(int tag)
{
    int identifier = 0, ifail = 0;
    return ps_call(OUIDEN, &tag, &identifier, &ifail) == 0 ? identifier : 0;
}

// " in region of X %f Y %f Z %f\n" in model units; nothing when the reals cannot be read.
void report_position(int list)
{
    double p[POSITION_VALUES];
    int first = 1, count = POSITION_VALUES, ifail = 0;
    if (ps_call(GTRLLI, &list, &first, &count, p, &ifail) != 0) return;
    print_message_continuation(" in region of X %f Y %f Z %f\n", p[0] * scale_factor,
                               p[1] * scale_factor, p[2] * scale_factor);
}

// The line end of a named entity: "<what> tag %d id %d\n" or "<what> tag %d\n".
void report_tag(const char* with_id, const char* without_id, int tag)
{
    const int id = identifier_of(tag);
    if (id != 0)
        print_message_continuation(with_id, tag, id);
    else
        print_message_continuation(without_id, tag);
}

// The two faces of a face-face fault, or the line that they cannot be had.
void report_face_pair(int list, const char* cannot)
{
    int count = 0, ifail = 0;
    ps_call(COLIST, &list, &count, &ifail);
    int faces[FACE_PAIR] = {0, 0};
    if (ifail == 0 && count == FACE_PAIR) {
        int first = 1, n = FACE_PAIR;
        ps_call(GTTGLI, &list, &first, &n, faces, &ifail);
    }
    if (ifail != 0 || count != FACE_PAIR) {
        print_message_continuation(cannot, ifail, count);
        return;
    }
    print_error_message("%s", "");
    for (int face : faces) {
        const int id = identifier_of(face);
        if (id != 0)
            print_message_continuation("   face tag %d id %d", face, id);
        else
            print_message_continuation("   face tag %d", face);
    }
    print_message_continuation("\n");
}

void report_fault(int token, int entity, int position)
{
    switch (token) {
    case KI_fault_inside_out: print_error_message("Body is inside out\n"); return;
    case KI_fault_face_self_int:
    case KI_fault_geom_self_int:
        print_error_message("Error - geometry self intersects\n");
        report_position(position);
        return;
    case KI_fault_degenerate:
        print_error_message("Error - degenerate geometry\n");
        report_position(position);
        return;
    case KI_fault_face_face:
        print_error_message("Error - face - face inconsistency\n");
        report_position(position);
        report_face_pair(entity, " but cannot get face tags %d %d\n");
        return;
    case KI_fault_vertex_not_on_curve:
        print_error_message("Vertex not on curve");
        report_tag("for edge tag %d id %d\n", "for edge tag %d\n", entity);
        return;
    case KI_fault_vertex_not_on_surface:
        print_error_message("Vertex not on surface");
        // the face is named on a line of its own
        if (identifier_of(entity) != 0)
            print_error_message("for face tag %d id %d\n", entity, identifier_of(entity));
        else
            print_error_message("for face tag %d\n", entity);
        return;
    case KI_fault_edge_not_on_surface:
        print_error_message("Edge not on surface");
        report_tag("for face tag %d id %d\n", "for face tag %d\n", entity);
        return;
    case KI_fault_checker_failed:
        print_error_message("Error - face - face check\n");
        report_face_pair(entity, " cannot get face tags %d %d\n");
        return;
    default:
        print_error_message("CHCKEN error %d", token);
        if (entity > 0)
            report_tag(" tag %d id %d\n", " tag %d\n", entity);
        else
            print_message_continuation(" \n");
    }
}

// The three lists of the check read (and deleted); false when one cannot be read.
bool read_fault_lists(int n, int tokens, int entities, int positions, Faults* f)
{
    return take_int_list(tokens, n, &f->tokens) == 0 &&
           take_tag_list(entities, n, &f->entities) == 0 &&
           take_tag_list(positions, n, &f->positions) == 0;
}

// The entity lists of face pairs and the position lists the check made.
void drop_fault_lists(const Faults& f)
{
    for (size_t k = 0; k < f.tokens.size() && k < f.entities.size(); ++k)
        if (f.tokens[k] == KI_fault_face_face || f.tokens[k] == KI_fault_checker_failed)
            drop_kernel_entity(f.entities[k]);
    for (int list : f.positions) drop_kernel_entity(list);
}

} // namespace

void check_ps_body_before_read(int body)
{
    int nfaults = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    const int noptions = 0;
    const int* no_options = nullptr;
    if (ps_call(CHCKEN, &body, &noptions, no_options, &nfaults, &tokens, &entities, &positions,
                &ifail) != 0) {
        print_error_message("Error %d in attempt to check validity of the body\n", ifail);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (nfaults == 0) {
        for (int list : {tokens, entities, positions}) drop_kernel_entity(list);
        print_info_message("Body check : body to be read is valid\n");
        return;
    }
    run_status.read_status = RUN_STATUS_FAILED;
    print_error_message("Error - body to be read is invalid\n");
    print_error_message("Error report follows ------------------------------\n");
    Faults f;
    if (read_fault_lists(nfaults, tokens, entities, positions, &f))
        for (int k = 0; k < nfaults; ++k) report_fault(f.tokens[k], f.entities[k], f.positions[k]);
    drop_fault_lists(f);
    print_error_message("Error report ends ---------------------------------\n");
}
