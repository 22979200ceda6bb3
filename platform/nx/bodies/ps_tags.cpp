// The kernel entities of objects (a body's kernel body, a face's or an edge's kernel face or
// edge), body objects of kernel bodies, and transmit files imported as bodies of the work part.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

using namespace nx;

namespace {

// A sheet passes as well as a solid, since both are kept under the same subtype. The non-zero
// kernel_body matters because an object may exist before its body is set, as in
// objects_of_received.
bool is_body_object(const Object& o)
{
    return o.status == UF_OBJ_ALIVE && o.type == UF_solid_type &&
           o.subtype == UF_solid_body_subtype && o.kernel_body != 0;
}

// The cached answer is tested again with is_body_object, because the cache may name an object that
// is not, or is no longer, a living body. The fallback walks the whole store.
const Object* object_of_kernel_body(int kernel_body)
{
    if (const Object* o = cached_object_of_entity(store(), kernel_body);
        o != nullptr && is_body_object(*o))
        return o;
    for (const auto& [tag, o] : store().objects)
        if (is_body_object(o) && o.kernel_body == kernel_body) {
            // Remembering the hit spares the next question about the same body the walk through
            // all objects.
            cache_object_of_entity(store(), kernel_body, tag);
            return &o;
        }
    return nullptr;
}

// A kernel failure counts as "no", so the import refuses rather than receive bodies into a
// partition that the part does not own.
bool current_partition_of(const Part& part)
{
    int current = 0;
    return kernel_ask_current_partition(&current) == 0 &&
           std::find(part.partitions.begin(), part.partitions.end(), current) !=
               part.partitions.end();
}

// Whether the kernel body lies in one of the part's partitions.
bool in_partitions_of(const Part& part, int kernel_body)
{
    // A tag that the kernel cannot place in a partition gives false, just like a body of another
    // part.
    int partition = 0;
    return kernel_partition_of(kernel_body, &partition) == 0 &&
           std::find(part.partitions.begin(), part.partitions.end(), partition) !=
               part.partitions.end();
}

// A solid or sheet may be a body object; a wire, minimum or no body may not.
int body_kind(int kernel_body)
{
    int type = 0, ifail = 0;
    // A tag the kernel does not know sets ifail and ends in the same wrong-type status as a wire
    // body.
    ENBYTY(&kernel_body, &type, &ifail);
    if (ifail != 0 || (type != KI_body_solid && type != KI_body_sheet)) return NX_status_wrong_type;
    return 0;
}

// The file's text; false when it is no regular file or cannot be read whole.
bool read_file(const char* path, std::string* text)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Directories, pipes and devices are refused here, before any read could block or fail on
    // them.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has transferred nothing and is simply repeated. Otherwise
        // 0 is the end of the file and a negative count is a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // Text is added to what the string already holds, so the caller passes an empty one. After
        // a failure it may hold the part read so far.
        text->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

void delete_bodies(const int* bodies, int count)
{
    // Each body has its own ifail, which is not looked at: one refused deletion does not keep the
    // rest from being deleted.
    for (int i = 0; i < count; ++i) {
        int ifail = 0;
        DELENT(&bodies[i], &ifail);
    }
}

// Body objects of the work part for the received bodies, in order: 0 or a status (the bodies
// and any objects made are gone).
int objects_of_received(Part& part, const int* bodies, int count, std::vector<tag_t>* made)
{
    int status = 0;
    // All kinds are checked before the first object is made. With three bodies of which the second
    // is a wire, no object is added, all three bodies are deleted and made stays empty.
    for (int i = 0; i < count && status == 0; ++i) status = body_kind(bodies[i]);
    std::vector<Object*> objects;
    for (int i = 0; i < count && status == 0; ++i) {
        Object* o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
        if (o == nullptr) status = NX_status_tags_exhausted;
        // The pointers are used again after later add_object calls, so this relies on the store
        // not moving its objects as it grows.
        if (o != nullptr) objects.push_back(o);
    }
    if (status != 0) {
        for (Object* o : objects) o->status = NX_OBJ_DELETED;
        delete_bodies(bodies, count);
        return status;
    }
    // Bodies are attached only once every object exists, so the objects given up above never refer
    // to a deleted body.
    for (int i = 0; i < count; ++i) {
        objects[static_cast<size_t>(i)]->kernel_body = bodies[i];
        made->push_back(objects[static_cast<size_t>(i)]->tag);
    }
    return 0;
}

} // namespace

int UF_PS_ask_ps_tag_of_object(tag_t tag, tag_t* ps_tag)
{
    Call c("UF_PS_ask_ps_tag_of_object");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (ps_tag == nullptr) return c.finish(NX_status_null_argument);
    *ps_tag = NULL_TAG;
    // A consumed face or edge has its entity again once its label is back, none meanwhile.
    if (Object* o = find_object(store(), tag)) {
        // The refresh has to come before alive(), since it may change the status that alive()
        // judges.
        refresh_face_or_edge(*o);
        if (o->status == NX_OBJ_CONSUMED) return c.finish(NX_status_no_kernel_entity);
    }
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    // Faces and edges have their entity looked up through the topology, while a body carries its
    // own in kernel_body.
    const int entity = is_topology(*object) ? kernel_entity_of(*object) : object->kernel_body;
    if (entity == 0) return c.finish(NX_status_no_kernel_entity);
    *ps_tag = static_cast<tag_t>(entity);
    c.out_tag("ps_tag", *ps_tag);
    return c.finish(0);
}

int UF_PS_ask_object_of_ps_tag(tag_t ps_tag, tag_t* tag)
{
    Call c("UF_PS_ask_object_of_ps_tag");
    c.in_tag("ps_tag", ps_tag);
    if (!c.proceed()) return c.status();
    if (tag == nullptr) return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    // Kernel tags are handled as int, so a value such as 2147483648, one above INT32_MAX, is
    // refused before the cast could change it.
    if (ps_tag == NULL_TAG || ps_tag > static_cast<tag_t>(INT32_MAX))
        return c.finish(NX_status_no_kernel_entity);
    const int entity = static_cast<int>(ps_tag);
    // The lookups run in order: the cache, then the body objects, and the topology only when
    // neither knows the entity.
    if (const Object* known = cached_object_of_entity(store(), entity))
        *tag = known->tag;
    else if (const Object* body = object_of_kernel_body(entity))
        *tag = body->tag;
    else
        *tag = topology_object_of_entity(entity);
    if (*tag == NULL_TAG) return c.finish(NX_status_no_kernel_entity);
    c.out_tag("object", *tag);
    return c.finish(0);
}

int UF_PS_create_obj_from_ps_tag(tag_t ps_tag, tag_t* object)
{
    Call c("UF_PS_create_obj_from_ps_tag");
    c.in_tag("ps_tag", ps_tag);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    *object = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (ps_tag == NULL_TAG || ps_tag > static_cast<tag_t>(INT32_MAX))
        return c.finish(NX_status_wrong_type);
    const int body = static_cast<int>(ps_tag);
    if (int status = body_kind(body)) return c.finish(status);
    // A kernel body has at most one body object; a second one would let two tags stand for the
    // same body.
    if (object_of_kernel_body(body) != nullptr) return c.finish(NX_status_in_use);
    if (!in_partitions_of(*part, body)) return c.finish(NX_status_bad_partition);
    // Nothing is added until every check has passed. If tags run out here, the kernel body is left
    // as the caller had it.
    Object* o = add_object(store(), *part, UF_solid_type, UF_solid_body_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->kernel_body = body;
    *object = o->tag;
    c.out_tag("object", *object);
    return c.finish(0);
}

int UF_PS_import_data(const char* file_name, uf_list_p_t bodies)
{
    Call c("UF_PS_import_data");
    c.in_text("file", file_name);
    if (!c.proceed()) return c.status();
    if (file_name == nullptr) return c.finish(NX_status_null_argument);
    // The list is checked before anything is received, so an unknown list cannot leave new bodies
    // with nowhere to be reported.
    if (!known_object_list(bodies)) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (!current_partition_of(*part)) return c.finish(NX_status_bad_partition);
    std::string text;
    // A missing file, an unreadable one and one that is not regular all give this one status.
    if (!read_file(file_name, &text)) return c.finish(NX_status_file_missing);
    int count = 0, *received = nullptr;
    std::string message;
    if (kernel_receive_text(text.data(), text.size(), &count, &received, &message) != 0) {
        c.out_text("message", message.c_str());
        return c.finish(NX_status_file_damaged);
    }
    std::vector<tag_t> made;
    const int status = objects_of_received(*part, received, count, &made);
    // Only the array is freed here. The bodies now belong to their objects or, after a failure,
    // have already been deleted.
    std::free(received);
    if (status != 0) return c.finish(status);
    // The caller's list is touched only after full success, so a failed import leaves it as it
    // was.
    append_to_object_list(bodies, made);
    const std::vector<int> shown(made.begin(), made.end());
    c.out("bodies", shown.data(), static_cast<int>(shown.size()));
    return c.finish(0);
}
