// Master cuts of section views (ours, for tests): the "CUT" feature of the view, the copy body
// feature holding the cut body (the targets copied and trimmed at the plane, the side against its
// normal kept) and the master cut listing the targets, made in that order in the work part.
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The name of a view's cut feature: the view's name and this.
constexpr const char* cut_name_suffix = " cut";

// The spec's targets: alive solid bodies of the part, each once; null with the status.
int master_cut_targets(const Part& part, const Nx_Master_Cut_Spec& spec, std::vector<tag_t>* out)
{
    if (spec.target_count < 1 || spec.targets == nullptr) return NX_status_bad_value;
    for (int i = 0; i < spec.target_count; ++i) {
        int status = 0;
        const Object* b = alive(spec.targets[i], &status);
        if (b == nullptr) return status;
        if (b->type != UF_solid_type || b->subtype != UF_solid_body_subtype || b->occurrence ||
            b->part != part.tag || b->kernel_body == 0)
            return NX_status_wrong_type;
        if (std::find(out->begin(), out->end(), b->tag) != out->end()) return NX_status_bad_value;
        out->push_back(b->tag);
    }
    return 0;
}

bool plane_given(const Nx_Master_Cut_Spec& spec, double unit[3])
{
    const double* n = spec.plane_normal;
    const double length = std::hypot(n[0], n[1], n[2]);
    if (!finite_values(spec.plane_origin, 3) || !finite_values(n, 3) || !(length > 0) ||
        !std::isfinite(length))
        return false;
    for (int i = 0; i < 3; ++i) unit[i] = n[i] / length;
    return true;
}

// A kernel copy of the body (0 when the kernel cannot copy it).
int kernel_copy(int body)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, none[3] = {0, 0, 0};
    int transform = 0, copy = 0;
    int code = kernel_make_transform(identity, none, &transform);
    if (code == 0) code = kernel_copy_body_transformed(body, transform, &copy);
    delete_kernel_entities({transform});
    return code == 0 ? copy : 0;
}

// The piece united into *body when the two make one body (tried on copies: the kernel's unite of
// bodies apart would lose the piece); true when *body now holds both.
bool united(int* body, int piece)
{
    const int a = kernel_copy(*body), b = a == 0 ? 0 : kernel_copy(piece);
    if (b == 0 || unite_kernel_bodies(a, b) != 0) {
        delete_kernel_entities({a, b});
        return false;
    }
    delete_kernel_entities({*body, piece});
    *body = a;
    return true;
}

// One target's part behind the plane, as new kernel bodies (none when it lies in front); *cut
// whether the plane cut it.
int trimmed_copy(const Object& target, const Kernel_Cutter& cutter, std::vector<int>* pieces,
                 bool* cut)
{
    *cut = false;
    const int copy = kernel_copy(target.kernel_body);
    if (copy == 0) return NX_status_kernel_failed;
    int kept = 0;
    const int code = kernel_trim_body(copy, &cutter, KI_trim_keep_back, &kept);
    if (code == KI_plane_misses_body) return pieces->push_back(copy), 0;
    if (code == KI_trim_keeps_nothing) return delete_kernel_entities({copy}), 0;
    if (code != 0) return delete_kernel_entities({copy}), NX_status_kernel_failed;
    int n = 0, ifail = 0;
    COLIST(&kept, &n, &ifail);
    std::vector<int> tags(static_cast<size_t>(ifail == 0 && n > 0 ? n : 0));
    const int from = 1;
    if (!tags.empty()) GTTGLI(&kept, &from, &n, tags.data(), &ifail);
    delete_kernel_entities({kept});
    if (ifail != 0 || tags.empty()) return NX_status_kernel_failed;
    pieces->insert(pieces->end(), tags.begin(), tags.end());
    *cut = true;
    return 0;
}

// The cut: every target's kept pieces, each united with the first body it touches, else a body
// of its own (the first the cut body). NX_status_tool_outside when the plane cuts no target.
int cut_bodies(const std::vector<tag_t>& targets, const Kernel_Cutter& cutter,
               std::vector<int>* bodies)
{
    bool any_cut = false;
    for (tag_t t : targets) {
        std::vector<int> pieces;
        bool cut = false;
        const int status = trimmed_copy(store().objects[t], cutter, &pieces, &cut);
        any_cut = any_cut || cut;
        for (int piece : pieces) {
            bool joined = false;
            for (int& body : *bodies)
                if (!joined && united(&body, piece)) joined = true;
            if (!joined) bodies->push_back(piece);
        }
        if (status != 0) return status;
    }
    return any_cut ? 0 : NX_status_tool_outside;
}

// The objects made so far, deleted again when a later one cannot be made.
struct Made {
    std::vector<Object*> objects;
    Object* keep(Object* o)
    {
        if (o != nullptr) objects.push_back(o);
        return o;
    }
    int undo()
    {
        for (Object* o : objects) o->status = NX_OBJ_DELETED;
        return NX_status_tags_exhausted;
    }
};

// The three features over the cut bodies (the first the copy body feature's body).
int make_master_cut(Part& part, const Object& view, const std::vector<tag_t>& targets,
                    const std::vector<int>& bodies, const double normal[3],
                    const Nx_Master_Cut_Spec& spec, tag_t* master_cut)
{
    Made made;
    Object* cut = made.keep(add_object(store(), part, UF_feature_type, NX_feature_subtype));
    if (cut == nullptr) return made.undo();
    cut->text = NX_CUT_FEATURE_KIND;
    cut->name = view.name + cut_name_suffix;
    cut->inputs = {view.tag};
    std::vector<tag_t> cut_bodies;
    for (int k : bodies) {
        Object* b = made.keep(new_body_object(part, k));
        if (b == nullptr) return made.undo();
        cut_bodies.push_back(b->tag);
    }
    Object* copy = made.keep(add_body_feature(part, NX_COPY_BODY_CUT_NAME, cut_bodies.front()));
    Object* master = made.keep(add_object(store(), part, UF_feature_type, NX_feature_subtype));
    if (copy == nullptr || master == nullptr) return made.undo();
    copy->links = cut_bodies;
    master->text = NX_MASTER_CUT_NAME;
    master->inputs = targets;
    master->values.assign(spec.plane_origin, spec.plane_origin + 3);
    master->values.insert(master->values.end(), normal, normal + 3);
    // The copy body feature goes by the master cut's number.
    copy->name = std::string(NX_COPY_BODY_CUT_NAME) + "(" + std::to_string(master->id) + ")";
    for (const Object* o : made.objects) mark_modified(store(), *o);
    *master_cut = master->tag;
    return 0;
}

} // namespace

int nx_create_master_cut_section(const Nx_Master_Cut_Spec* spec, tag_t* master_cut)
{
    Call c("nx_create_master_cut_section");
    if (spec != nullptr) {
        c.in_tag("view", spec->view).in("targets", spec->target_count);
        c.in("origin", spec->plane_origin, 3).in("normal", spec->plane_normal, 3);
    }
    if (!c.proceed()) return c.status();
    if (spec == nullptr || master_cut == nullptr) return c.finish(NX_status_null_argument);
    *master_cut = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    const Object* view = alive_of_type(spec->view, UF_view_type, &status);
    if (view == nullptr) return c.finish(status);
    if (view->part != part->tag) return c.finish(NX_status_wrong_type);
    std::vector<tag_t> targets;
    double normal[3];
    if ((status = master_cut_targets(*part, *spec, &targets)) != 0) return c.finish(status);
    if (!plane_given(*spec, normal)) return c.finish(NX_status_bad_value);
    const double s = kernel_scale(*part);
    Kernel_Cutter cutter;
    for (int i = 0; i < 3; ++i) {
        cutter.point[i] = spec->plane_origin[i] * s;
        cutter.normal[i] = normal[i];
    }
    std::vector<int> bodies;
    if ((status = cut_bodies(targets, cutter, &bodies)) != 0) {
        for (int b : bodies) delete_kernel_entities({b});
        return c.finish(status);
    }
    if ((status = make_master_cut(*part, *view, targets, bodies, normal, *spec, master_cut)) != 0)
        return c.finish(status);
    c.out_tag("master_cut", *master_cut);
    return c.finish(0);
}
