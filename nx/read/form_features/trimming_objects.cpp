// The trimming objects of a TRIM_SHT: a sheet body parent that is not a feature of the trimmed
// body (when it is the one trim body), and the datum planes and planes among its references.
// Faces among the references are only traced.
#include <cstdlib>
#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/trim_faces.h"
#include "nx/read/form_features/trim_patch.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

// An entry the search left unfilled.
constexpr int NO_TRIMMING_TYPE = -1;

// One entry of the answer. The tag is that of a parent feature or of a referenced plane, and the
// type is an NX object type that goes with it into the two parallel lists of hand_out.
struct Trimming_Object {
    tag_t tag;
    int type;
};

// What the search works with and what it found.
struct Trimming_Search {
    tag_t trim;
    // The caller's record array, borrowed for the length of the search; count is its length, and
    // rec refers to one of its elements.
    const Feat_struc* feat;
    int count;
    const Feat_struc& rec;
    int candidates = 0;  // parents that may be the trimming object
    // Only the value 1 is exact: it means that every body found was the same one. Bodies A, B, A,
    // B give 3, since later bodies are compared with the first alone, so read anything above 1 as
    // "more than one".
    int trim_bodies = 0; // the first body found, and every later one that differs from it
    tag_t first_body = NULL_TAG;
    // Set together in the second pass and needed in the third: a datum plane among the references
    // is answered with this feature.
    tag_t datum_feature = NULL_TAG;
    tag_t datum_object = NULL_TAG;
    // In the order of the answer: a sheet parent, if taken, comes before the entries from the
    // references.
    std::vector<Trimming_Object> found{};
};

bool in_records(const Trimming_Search& s, tag_t tag)
{
    for (int k = 0; k < s.count; ++k)
        if (s.feat[k].ug_tag == tag) return true;
    return false;
}

// The pointer goes into the caller's array; null means that the parent is not a feature of the
// trimmed body.
const Feat_struc* record_of(const Trimming_Search& s, tag_t tag)
{
    for (int k = 0; k < s.count; ++k)
        if (s.feat[k].ug_tag == tag) return &s.feat[k];
    return nullptr;
}

// A failure is not reported here: to the callers it looks the same as a feature without a body.
tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    return UF_MODL_ask_feat_body(feature, &body) == 0 ? body : NULL_TAG;
}

// Gives 0 for a missing body or a failed question, so callers need not test the body first.
int body_type_of(tag_t body)
{
    int type = 0;
    return body != NULL_TAG && UF_MODL_ask_body_type(body, &type) == 0 ? type : 0;
}

void count_body(Trimming_Search* s, tag_t body)
{
    FEAT_TRACE("<FEAT> - Possible valid parent trimming obj is of body %d\n", as_int(body));
    if (s->first_body == NULL_TAG) {
        s->first_body = body;
        ++s->trim_bodies;
    } else if (body != s->first_body) {
        ++s->trim_bodies;
    }
}

// First pass: the parents that may be the trimming object, and how many bodies they are.
void count_candidates(Trimming_Search* s)
{
    for (const tag_t parent : s->rec.parent_tags) {
        tag_t body = NULL_TAG;
        // The two kinds of parent qualify differently. One without a record must have a sheet
        // body; one with a record must list the trim among its children, whatever its body type.
        if (const Feat_struc* r = record_of(*s, parent); r == nullptr) {
            body = body_of(parent);
            if (body_type_of(body) != NX_BODY_TYPE_SHEET) continue;
        } else {
            bool trims = false;
            for (const tag_t child : r->child_tags) trims = trims || child == s->trim;
            if (!trims) continue;
            body = body_of(parent);
        }
        // A parent with a record counts as a candidate even when NX gives no body for it; it then
        // leaves trim_bodies alone.
        ++s->candidates;
        if (body != NULL_TAG) count_body(s, body);
    }
    FEAT_TRACE("<FEAT> - Num of potentially valid parents used in this trim = %d\n", s->candidates);
    FEAT_TRACE("<FEAT> - Num of trim bodies = %d\n", s->trim_bodies);
}

// Takes either of the NX questions that hand back an allocated string. The text is copied before
// the NX string is freed, and a failure, once reported, gives an empty string.
std::string text_of(int (*ask)(tag_t, char**), tag_t tag, const char* failure)
{
    char* text = nullptr;
    const int status = report_uf_failure(failure, ask(tag, &text));
    std::string out = status == 0 && text != nullptr ? text : "";
    UF_free(text);
    return out;
}

// Only remembers the plane; the entry in found is made by take_datum_reference if a reference asks
// for it. With several datum plane parents the last one that has objects wins, and one that fails
// leaves the earlier pair as it was.
void take_datum_plane(Trimming_Search* s, tag_t parent)
{
    Nx_Array<tag_t> objects;
    if (report_uf_failure("Failure from UF_MODL_ask_feat_object",
                          UF_MODL_ask_feat_object(parent, &objects.count, &objects.data)) != 0 ||
        objects.data == nullptr || objects.count < 1)
        return;
    s->datum_object = objects.data[0];
    s->datum_feature = parent;
    print_read_message("<FEAT> - Datum plane feature %d object %d\n", as_int(parent),
                       as_int(s->datum_object));
}

// A sheet body parent outside the trimmed body's features, taken when it is the one trim body.
void take_sheet_parent(Trimming_Search* s, tag_t parent, const std::string& name, int object_type)
{
    // These totals are final only after count_candidates has gone through all the parents. A sheet
    // parent outside the records was counted there too, so with a total of 1 the one body is this
    // parent's own.
    if (s->candidates < 1 || s->trim_bodies != 1 || in_records(*s, parent)) return;
    const tag_t body = body_of(parent);
    const int type = body_type_of(body);
    if (type != NX_BODY_TYPE_SHEET) return;
    print_read_message("<FEAT> - feat_name '%s' is a SHEET_BODY and is NOT in the feat struc - "
                       "assuming trim body\n",
                       name.c_str());
    FEAT_TRACE("<FEAT> : Trimming body %d (%s) is type %d\n", as_int(body), name.c_str(), type);
    // Two parents can be features of the same sheet body, which still counts as one trim body. The
    // first is kept, so this pass adds at most one entry.
    if (s->found.empty()) s->found.push_back({parent, object_type});
}

// Second pass: a datum plane feature among the parents, or the one sheet body.
void take_parents(Trimming_Search* s)
{
    for (const tag_t parent : s->rec.parent_tags) {
        // The name decides the branch below, while the type is asked only for the trace. A name
        // that could not be had is empty and so goes to the sheet test.
        const std::string name =
            text_of(UF_MODL_ask_feat_name, parent, "Failure from UF_MODL_ask_feat_name");
        const std::string type =
            text_of(UF_MODL_ask_feat_type, parent, "Failure from UF_MODL_ask_feat_type");
        int object_type = 0, subtype = 0;
        report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(parent, &object_type, &subtype));
        FEAT_TRACE("<FEAT> - feat.parent tag %d Feature Name : %s : feature type %s\n",
                   as_int(parent), name.c_str(), type.c_str());
        FEAT_TRACE("<FEAT> - Object Type : %d : sub type %d\n", object_type, subtype);
        // A match anywhere in the name is enough, so text before or after the datum plane word
        // does not matter.
        if (name.find(NX_FEATURE_DATUM_PLANE) != std::string::npos)
            take_datum_plane(s, parent);
        else
            take_sheet_parent(s, parent, name, object_type);
    }
}

// A face reference: traced when it is alive (or its alive successor is), else an error.
void trace_face_reference(const Trimming_Search& s, tag_t face)
{
    // A face adds nothing to found, whatever its status; this function only writes messages.
    int status = UF_OBJ_ask_status(face);
    FEAT_TRACE("<FEAT> - Tag %d has status %d\n", as_int(face), status);
    if (status != UF_OBJ_ALIVE) {
        tag_t successor = NULL_TAG;
        // A face that is no longer alive may have been replaced by another one. The successor is
        // used only if it is alive itself, and then both face and status change so that the test
        // at the end accepts it.
        report_uf_failure("UF_MODL_ask_alive_face", UF_MODL_ask_alive_face(face, &successor));
        if (successor != NULL_TAG && UF_OBJ_ask_status(successor) == UF_OBJ_ALIVE) {
            face = successor;
            status = UF_OBJ_ALIVE;
        } else if (nx_reader_environment.debug) {
            // Asked only with the debug switch on, since a suppressed trim can explain why its
            // face is not alive.
            int suppressed = 0;
            UF_MODL_ask_suppress_feature(s.trim, &suppressed);
            print_debug_message("<FEAT> - Feature %d - suppress status = %d\n", as_int(s.trim),
                                suppressed);
        }
    }
    if (status == UF_OBJ_ALIVE)
        trace_trim_face_data(face, "<FEAT> -", nullptr);
    else
        print_error_message("<FEAT> - ERROR - face %d is NOT ALIVE\n", as_int(face));
}

void take_datum_reference(Trimming_Search* s, tag_t reference, const char* name)
{
    // Relies on take_parents having run: the reference itself is used only in the message, and
    // without a datum plane parent no entry is made.
    if (s->datum_feature == NULL_TAG) {
        print_read_message("<FEAT> : Datum plane feature for parent %d string %s not found\n",
                           as_int(reference), name);
        return;
    }
    print_read_message("<FEAT> - Accessing Datum plane feature %d\n", as_int(s->datum_feature));
    // The parameters serve the trace alone. If NX cannot give them the failure is reported and the
    // feature is still added below.
    double origin[3] = {}, normal[3] = {};
    char *offset = nullptr, *angle = nullptr;
    if (report_uf_failure("UF_MODL_ask_datum_plane_parms",
                          UF_MODL_ask_datum_plane_parms(s->datum_feature, origin, normal, &offset,
                                                        &angle)) == 0) {
        FEAT_TRACE("<FEAT> - Origin : %f : %f : %f\n", origin[0], origin[1], origin[2]);
        FEAT_TRACE("<FEAT> - Normal : %f : %f : %f\n", normal[0], normal[1], normal[2]);
        if (offset != nullptr) FEAT_TRACE("<FEAT> - Offset : %s \n", offset);
        if (angle != nullptr) FEAT_TRACE("<FEAT> - Angle : %s \n", angle);
    }
    // NX allocates both expression strings and the caller frees them. They start as null and are
    // released after the traces, on success and on failure alike.
    UF_free(offset);
    UF_free(angle);
    s->found.push_back({s->datum_feature, UF_datum_plane_type});
}

// Unlike a datum plane, a plain plane is answered with the reference's own tag, even when its
// origin and normal cannot be asked.
void take_plane_reference(Trimming_Search* s, tag_t plane)
{
    double origin[3] = {}, normal[3] = {};
    if (report_uf_failure("UF_MODL_ask_plane", UF_MODL_ask_plane(plane, origin, normal)) == 0) {
        FEAT_TRACE("<FEAT> - Origin : %f : %f : %f\n", origin[0], origin[1], origin[2]);
        FEAT_TRACE("<FEAT> - Normal : %f : %f : %f\n", normal[0], normal[1], normal[2]);
    }
    s->found.push_back({plane, UF_plane_type});
}

// Third pass: the TRIM_SHT's references, by their object type. The number asked.
int take_references(Trimming_Search* s)
{
    Nx_Array<tag_t> refs;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&s->trim, 1, &refs.data, &names.data, &refs.count);
    // NX gives one count for both lists. The names get it before the status is looked at, and 0
    // when there are no tags, which also keeps the loop below from running.
    names.count = refs.data != nullptr ? refs.count : 0;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return 0;
    FEAT_TRACE("<FEAT> - TRIM_SHT feature %d No. of ref parents = %d\n", as_int(s->trim),
               refs.count);
    for (int k = 0; k < names.count; ++k) {
        const tag_t ref = refs.data[k];
        const char* name = names.at(k);
        FEAT_TRACE("<FEAT> - Ref Parent %d tag %d name %s\n", k, as_int(ref), name);
        // Used only in the trace; the branches below go by the NX object type.
        const int ref_type = get_parent_type_from_string(name);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(ref, &type, &subtype);
        FEAT_TRACE("<FEAT> - Parent %d tag %d name %s type %d sub_type %d ref_type %d\n", k,
                   as_int(ref), name, type, subtype, ref_type);
        // The subtype matters here because bodies share the solid type with faces.
        if (type == UF_solid_type && subtype == UF_solid_face_subtype)
            trace_face_reference(*s, ref);
        else if (type == UF_datum_plane_type)
            take_datum_reference(s, ref, name);
        else if (type == UF_plane_type)
            take_plane_reference(s, ref);
        else
            print_read_message("<FEAT> : Unsupported parent id %d string %s\n", as_int(ref), name);
    }
    // Counts faces and unsupported references as well, so it is an upper limit for the entries
    // this pass added.
    return names.count;
}

// The lists handed out: room for the parents and the references (one at least), the entries
// past the count unfilled. False when memory runs out.
bool hand_out(const Trimming_Search& s, size_t room, int* n, tag_t** tags, int** types)
{
    // Room is never less than the entries found, so none is cut off by the copy below.
    if (room < s.found.size()) room = s.found.size();
    // malloc may answer null for a size of 0, which would be taken for a lack of memory.
    if (room == 0) room = 1;
    *tags = static_cast<tag_t*>(std::malloc(room * sizeof(tag_t)));
    *types = static_cast<int*>(std::malloc(room * sizeof(int)));
    // Both lists are handed out or neither is; free accepts the null one of the pair.
    if (*tags == nullptr || *types == nullptr) {
        std::free(*tags);
        std::free(*types);
        *tags = nullptr;
        *types = nullptr;
        return false;
    }
    for (size_t k = 0; k < room; ++k) {
        const bool filled = k < s.found.size();
        (*tags)[k] = filled ? s.found[k].tag : NULL_TAG;
        (*types)[k] = filled ? s.found[k].type : NO_TRIMMING_TYPE;
    }
    *n = static_cast<int>(s.found.size());
    return true;
}

} // namespace

// Runs the three passes in a fixed order, since each uses what the one before it left in the
// search. The caller gets two malloc'd lists and frees them. With 2 parents and 3 references, of
// which a sheet parent and one plane are taken, *n is 2, both lists have 5 places, and the last 3
// hold NULL_TAG and -1.
void get_trimming_objects(tag_t trim, int idx, Feat_struc* feat, int count, int* n, tag_t** tags,
                          int** types)
{
    // Without all three outputs nothing can be answered. Once past this, they are cleared first,
    // so every early return leaves a count of 0 and null lists.
    if (n == nullptr || tags == nullptr || types == nullptr) return;
    *n = 0;
    *tags = nullptr;
    *types = nullptr;
    if (feat == nullptr || idx < 0 || idx >= count) {
        print_error_message("<FEAT> - Error - TRIM_SHT %d searched without its record\n",
                            as_int(trim));
        return;
    }
    // The members are filled in order of declaration, so moving a field of Trimming_Search changes
    // what these four values mean.
    Trimming_Search s{trim, feat, count, feat[idx]};
    count_candidates(&s);
    take_parents(&s);
    const int references = take_references(&s);
    // One entry is added per reference beyond the parents: the lists hold both.
    const size_t room = s.rec.parent_tags.size() + static_cast<size_t>(references);
    // On failure *n is still the 0 set at the top, which agrees with the null lists.
    if (!hand_out(s, room, n, tags, types))
        print_error_message("<FEAT> - Error - no memory for the trimming objects of %d\n",
                            as_int(trim));
}
