// "SEW": sheets sewn into one body on the kernel's sewing. The sheets are copied and the copies
// sewn, so that a failure leaves the sheets as they were; on success the target keeps its tag
// with the sewn body and the tools are used up.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace nx;

namespace {

struct Sew_Input {
    Part* part = nullptr;
    std::vector<Object*> sheets; // the target first
    double tolerance = 0;
};

// The sheets checked: alive sheets of the work part in one partition, each once, none a
// modelling feature's. 0 or a status.
int check_sheets(const std::vector<tag_t>& tags, Sew_Input* in)
{
    int partition = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        int status = 0;
        Object* o = part_body(*in->part, tags[i], &status);
        if (o == nullptr) return status;
        if (kernel_body_type(*o) != KI_body_sheet) return NX_status_wrong_type;
        if (std::find(tags.begin(), tags.begin() + static_cast<long>(i), tags[i]) !=
            tags.begin() + static_cast<long>(i))
            return NX_status_bad_value;
        int p = 0;
        if (kernel_partition_of(o->kernel_body, &p) != 0) return NX_status_kernel_failed;
        if (i > 0 && p != partition) return NX_status_bad_partition;
        partition = p;
        if (modelling_body(*in->part, o->tag)) return NX_status_not_built;
        in->sheets.push_back(o);
    }
    return 0;
}

// The copy's faces and edges lose our labels: the sewn body gives them labels of its own, as
// the tools' may clash with the target's.
int clear_labels(int body)
{
    int definition = 0;
    if (label_definition(&definition) != 0) return NX_status_kernel_failed;
    for (const int cls : {KI_class_face, KI_class_edge}) {
        std::vector<int> entities;
        if (kernel_topology(body, cls, &entities) != 0) return NX_status_kernel_failed;
        for (int e : entities)
            if (write_label(definition, e, 0) != 0) return NX_status_kernel_failed;
    }
    return 0;
}

// Copies of the sheets, in the target's partition (made current meanwhile), the tools'
// unlabelled; 0 or a status with the copies deleted.
int copy_sheets(const Sew_Input& in, std::vector<int>* copies)
{
    int status = 0;
    for (size_t i = 0; i < in.sheets.size() && status == 0; ++i) {
        int copy = 0;
        if (kernel_copy_body(in.sheets[i]->kernel_body, &copy) != 0) {
            status = NX_status_kernel_failed;
            break;
        }
        copies->push_back(copy);
        if (i > 0) status = clear_labels(copy);
    }
    if (status != 0)
        for (int copy : *copies) delete_kernel_entities({copy});
    return status;
}

// The target takes the sewn body, the tools are used up with their faces and edges.
void take_sewn(const Sew_Input& in, int sewn)
{
    for (size_t i = 0; i < in.sheets.size(); ++i) {
        Object& o = *in.sheets[i];
        delete_kernel_entities({o.kernel_body});
        o.kernel_body = 0;
        if (i == 0) continue;
        o.status = NX_OBJ_DELETED;
        for (tag_t t : o.links)
            if (Object* e = find_object(store(), t); e != nullptr && is_topology(*e))
                e->status = NX_OBJ_DELETED;
        mark_modified(store(), o);
    }
    in.sheets[0]->kernel_body = sewn;
    store().entity_objects.clear();
    std::vector<tag_t> faces;
    body_topology_objects(*in.sheets[0], Topology::face, &faces);
    body_topology_objects(*in.sheets[0], Topology::edge, &faces);
    mark_modified(store(), *in.sheets[0]);
}

// The sewing in the target's partition; 0 or a status, the sheets unchanged on failure.
int sew(const Sew_Input& in, int* sewn)
{
    int home = 0, current = 0;
    if (kernel_partition_of(in.sheets[0]->kernel_body, &home) != 0 ||
        kernel_ask_current_partition(&current) != 0)
        return NX_status_kernel_failed;
    if (home != current && kernel_set_current_partition(home) != 0) return NX_status_bad_partition;
    std::vector<int> copies;
    int status = copy_sheets(in, &copies);
    if (status == 0)
        status = nx::sew_kernel_bodies(copies, in.tolerance * kernel_scale(*in.part), sewn);
    if (home != current) kernel_set_current_partition(current);
    return status;
}

} // namespace

// The copies sewn into one body (the first copy's tag); NX_status_form_failed with whatever
// is left deleted.
int nx::sew_kernel_bodies(const std::vector<int>& copies, double tolerance, int* sewn)
{
    PK_BODY_sew_bodies_o_t options;
    int n_sewn = 0, n_unsewn = 0, n_problems = 0;
    PK_BODY_t *bodies = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t* problems = nullptr;
    const int code =
        PK_BODY_sew_bodies(static_cast<int>(copies.size()), copies.data(), tolerance, &options,
                           &n_sewn, &bodies, &n_unsewn, &unsewn, &n_problems, &problems);
    const bool one = code == 0 && n_sewn == 1 && n_unsewn == 0;
    if (one) *sewn = bodies[0];
    if (code == 0 && !one) {
        for (int i = 0; i < n_sewn; ++i) delete_kernel_entities({bodies[i]});
        for (int i = 0; i < n_unsewn; ++i) delete_kernel_entities({unsewn[i]});
    }
    if (code != 0)
        for (int copy : copies) delete_kernel_entities({copy});
    PK_MEMORY_free(bodies);
    PK_MEMORY_free(unsewn);
    if (problems != nullptr)
        for (int i = 0; i < n_problems; ++i) PK_MEMORY_free(problems[i].edges);
    PK_MEMORY_free(problems);
    return one ? 0 : NX_status_form_failed;
}

int nx_create_sew_feature(tag_t target, const tag_t* tools, int tool_count, double tolerance,
                          tag_t* feature)
{
    Call c("nx_create_sew_feature");
    c.in_tag("target", target).in("tool_count", tool_count).in("tolerance", tolerance);
    if (tools != nullptr && tool_count > 0 && tool_count <= NX_BODY_FEATURE_ITEMS_MAX)
        c.in("tools", reinterpret_cast<const int*>(tools), tool_count);
    if (!c.proceed()) return c.status();
    if (feature == nullptr || (tools == nullptr && tool_count > 0))
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Sew_Input in;
    if ((in.part = work_part(store())) == nullptr) return c.finish(NX_status_no_work_part);
    if (tool_count < 1 || tool_count > NX_BODY_FEATURE_ITEMS_MAX || !(tolerance > 0) ||
        !std::isfinite(tolerance))
        return c.finish(NX_status_bad_value);
    in.tolerance = tolerance;
    std::vector<tag_t> tags{target};
    tags.insert(tags.end(), tools, tools + tool_count);
    int sewn = 0;
    int status = check_sheets(tags, &in);
    if (status == 0) status = sew(in, &sewn);
    if (status != 0) return c.finish(status);
    Object* f = add_body_feature(*in.part, NX_FEATURE_SEW, target);
    if (f == nullptr) {
        delete_kernel_entities({sewn});
        return c.finish(NX_status_tags_exhausted);
    }
    f->inputs = tags;
    add_parent(*f, target, NX_SEW_TARGET_TEXT);
    for (int i = 0; i < tool_count; ++i) add_parent(*f, tools[i], NX_SEW_TOOL_TEXT);
    take_sewn(in, sewn);
    mark_modified(store(), *f);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}
