// What the body readers ask beyond faces and kernel tags: a face extracted as a sheet body of its
// own, the live-body check and a body occurrence's transform.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

// Lists the body's faces in the kernel's order. An empty result stands for a refused enquiry as
// well as for a body without faces, so callers treat a face or index they can't find in it as a
// failure.
std::vector<int> kernel_faces(int body)
{
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_face;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    std::vector<int> faces;
    if (ifail != 0) return faces;
    faces.resize(static_cast<size_t>(count));
    // Positions in a kernel list count from 1, not 0.
    const int one = 1;
    if (count > 0) GTTGLI(&list, &one, &count, faces.data(), &ifail);
    DELENT(&list, &ifail);
    if (ifail != 0) faces.clear();
    return faces;
}

// A copy of the body in its own partition with every face but the index-th pierced away: a sheet
// of that face alone. 0 and the sheet's kernel body, or a kernel failure (the copy dropped).
int sheet_of_face(int body, size_t index, int* sheet)
{
    int partition = 0, current = 0;
    if (kernel_partition_of(body, &partition) != 0 || kernel_ask_current_partition(&current) != 0)
        return NX_status_kernel_failed;
    // The body's partition is made current so that the copy is made and pierced there. Every path
    // from here on must reach the call that sets the caller's partition back, so failures are
    // carried in status instead of returning early.
    kernel_set_current_partition(partition);
    int copy = 0;
    int status = kernel_copy_body(body, &copy) == 0 ? 0 : NX_status_kernel_failed;
    // The index was found in the original's list, and the copy's faces have tags of their own.
    // This relies on the copy listing its faces in the same order as the original.
    const std::vector<int> faces = status == 0 ? kernel_faces(copy) : std::vector<int>();
    if (status == 0 && index >= faces.size()) status = NX_status_kernel_failed;
    // The list was read before the first face goes, so piercing doesn't shift the positions: with
    // three faces and index 1, faces 0 and 2 are pierced. The first failure ends the loop.
    for (size_t i = 0; status == 0 && i < faces.size(); ++i) {
        if (i == index) continue;
        int ifail = 0;
        PIERCE(&faces[i], &ifail);
        if (ifail != 0) status = NX_status_kernel_failed;
    }
    // A copy that is only partly pierced is deleted while its partition is still current.
    if (status != 0 && copy != 0) {
        int ifail = 0;
        DELENT(&copy, &ifail);
    }
    kernel_set_current_partition(current);
    *sheet = status == 0 ? copy : 0;
    return status;
}

// Doesn't check that the object is alive; the caller has done so through alive().
bool is_live_body(const Object& o)
{
    return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype && o.kernel_body != 0 &&
           !o.occurrence;
}

} // namespace

// Finds the face's position in its body's face list, has a copy of the body cut down to the face
// at that position, and gives the result a body object. The original body keeps all its faces.
int UF_MODL_extract_face(tag_t face, int mode, tag_t* sheet)
{
    Call c("UF_MODL_extract_face");
    c.in_tag("face", face).in("mode", mode);
    if (!c.proceed()) return c.status();
    if (sheet == nullptr) return c.finish(NX_status_null_argument);
    *sheet = NULL_TAG;
    if (mode != NX_EXTRACT_FACE_SHEET) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* f = alive(face, &status);
    if (f == nullptr) return c.finish(status);
    if (f->type != UF_solid_type || f->subtype != UF_solid_face_subtype)
        return c.finish(NX_status_wrong_type);
    const Object* body = body_of_topology(*f);
    const int entity = kernel_entity_of(*f);
    if (body == nullptr || entity == 0) return c.finish(NX_status_no_kernel_entity);
    const std::vector<int> faces = kernel_faces(body->kernel_body);
    const auto at = std::find(faces.begin(), faces.end(), entity);
    if (at == faces.end()) return c.finish(NX_status_no_kernel_entity);
    int kernel_sheet = 0;
    status =
        sheet_of_face(body->kernel_body, static_cast<size_t>(at - faces.begin()), &kernel_sheet);
    if (status != 0) return c.finish(status);
    // The sheet goes into the part of the face's body, which need not be the work part.
    Part* part = find_part(store(), body->part);
    Object* o = part == nullptr ? nullptr
                                : add_object(store(), *part, UF_solid_type, UF_solid_body_subtype);
    // Without an object nothing would refer to the new kernel sheet, so it is deleted here.
    if (o == nullptr) {
        int ifail = 0;
        DELENT(&kernel_sheet, &ifail);
        return c.finish(part == nullptr ? NX_status_bad_tag : NX_status_tags_exhausted);
    }
    o->kernel_body = kernel_sheet;
    *sheet = o->tag;
    c.out_tag("sheet", *sheet);
    return c.finish(0);
}

// Results go out through pointers, and success is NX_LIVE_BODY_STATUS, not 0. An alive object that
// isn't a live body is also a success, with answer 0.
void uf6542(const tag_t* object, const int* query, int* status, int* answer)
{
    Call c("uf6542");
    c.in_tag("object", object == nullptr ? NULL_TAG : *object).in("query", query ? *query : 0);
    int st = 0, yes = 0;
    if (!c.proceed()) {
        st = c.status();
    } else if (object == nullptr || query == nullptr || status == nullptr || answer == nullptr) {
        st = c.finish(NX_status_null_argument);
    } else if (*query != NX_LIVE_BODY_QUERY) {
        // When the object isn't alive, alive() leaves its reason in st, which the last branch
        // passes on.
        st = c.finish(NX_status_bad_value);
    } else if (const Object* o = alive(*object, &st); o != nullptr) {
        yes = is_live_body(*o) ? NX_LIVE_BODY_YES : 0;
        c.out("status", NX_LIVE_BODY_STATUS).out("answer", yes);
        st = c.finish(NX_LIVE_BODY_STATUS);
    } else {
        st = c.finish(st);
    }
    // Either pointer may be null here, so each is tested by itself; after any failure the answer
    // written is 0.
    if (status != nullptr) *status = st;
    if (answer != nullptr) *answer = yes;
}

int UF_ASSEM_ask_transform_of_occ(tag_t occurrence, double transform[4][4])
{
    Call c("UF_ASSEM_ask_transform_of_occ");
    c.in_tag("occurrence", occurrence);
    if (!c.proceed()) return c.status();
    if (transform == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = alive_object(store(), occurrence);
    if (o == nullptr || !o->occurrence) return c.finish(NX_status_bad_tag);
    // A part occurrence answers its own transform, an object occurrence its part occurrence's.
    const Object* part_occ =
        o->type == UF_component_type ? o : alive_object(store(), o->part_occurrence);
    if (part_occ == nullptr) return c.finish(NX_status_bad_tag);
    // The 16 stored values fill the matrix row by row: value 6 goes to transform[1][2].
    for (int i = 0; i < 16; ++i) transform[i / 4][i % 4] = part_occ->transform[i];
    c.out("transform", part_occ->transform, 16);
    return c.finish(0);
}

// Changes neither the store nor the kernel; the mode alone decides the status.
int UF_PART_cleanup(int mode)
{
    Call c("UF_PART_cleanup");
    c.in("mode", mode);
    if (!c.proceed()) return c.status();
    return c.finish(mode == NX_PART_CLEANUP_READ ? 0 : NX_status_bad_value);
}
