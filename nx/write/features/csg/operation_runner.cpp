// One operation of a CSG solid's history: its operands' bodies read from their lists, the
// operation line, the handler of its code, and the result stored for the solid writer.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/store/csg_records.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/form_features.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

constexpr const char* UNKNOWN_NAME = "UNKNOWN";
// The first code whose second operand names a feature primitive (the sews apart).
constexpr int FIRST_FEATURE_CODE = CSG_FILLET;

// Each entry starts as UNKNOWN, so a code without a line here, such as CSG_ASSEMBLE, still prints
// as something and never as a null pointer.
constexpr std::array<const char*, CSG_OPERATION_CODES> operation_names()
{
    std::array<const char*, CSG_OPERATION_CODES> n{};
    for (const char*& name : n) name = UNKNOWN_NAME;
    n[CSG_NULL] = "NULL";
    n[CSG_UNION] = "UNION";
    n[CSG_INTERSECT] = "INTERSECT";
    n[CSG_SUBTRACT] = "SUBTRACT";
    n[CSG_SPLIT_POSITIVE] = "SPLIT+VE";
    n[CSG_SPLIT_NEGATIVE] = "SPLIT-VE";
    n[CSG_FILLET] = "FILLET";
    n[CSG_DRAFT] = "DRAFT";
    n[CSG_CHAMFER] = "CHAMFER";
    n[CSG_SHELL] = "SHELL";
    n[CSG_SEW_POSITIVE] = "SEW+VE";
    n[CSG_SEW_NEGATIVE] = "SEW-VE";
    n[CSG_UNTIL] = "UNTIL";
    n[CSG_THICK] = "THICK";
    n[CSG_TRANSFORM] = "TRANSFORM";
    n[CSG_ADD_HOLE] = "HOLE FEATURE";
    n[CSG_ADD_SLOT] = "SLOT FEATURE";
    n[CSG_ADD_GROOVE] = "GROOVE FEATURE";
    n[CSG_ADD_POCKET] = "POCKET_FEATURE";
    n[CSG_ADD_BOSS] = "BOSS FEATURE";
    n[CSG_ADD_PAD] = "PAD FEATURE";
    n[CSG_ADD_USER] = "USER DEFINED FEATURE";
    n[CSG_INSTANCE] = "INSTANCE";
    return n;
}
// Being constexpr, the table is built by the compiler, which rejects an index at or beyond
// CSG_OPERATION_CODES.
constexpr std::array<const char*, CSG_OPERATION_CODES> NAMES = operation_names();

// The two ranges rely on the numeric order of the codes, so a code inserted between their ends
// becomes a form feature too. Transforms and instances are handled apart in dispatch_operation,
// because their failures keep their own status.
bool is_form_feature(int code)
{
    return (code >= CSG_FILLET && code <= CSG_SHELL) || code == CSG_UNTIL || code == CSG_THICK ||
           (code >= CSG_ADD_HOLE && code <= CSG_ADD_PAD);
}

// A draft, shell or thick feature that fails may end the history (the solid writer decides).
bool is_shape_feature(int code)
{
    return code == CSG_DRAFT || code == CSG_SHELL || code == CSG_THICK;
}

// Owns its tags and frees them on destruction. It must be passed by pointer or reference, as it is
// here, because a plain copy would free the same array twice.
struct Operand_Bodies {
    int count = 0;
    tag_t* tags = nullptr;
    char label[CSG_LABEL_SIZE] = "";
    ~Operand_Bodies() { std::free(tags); }
};

// The count and tags of the operand's list; a null list holds nothing.
int read_operand_list(uf_list_p_t list, int k, Operand_Bodies* out)
{
    if (list == nullptr) return 0;
    const char* count_text[2] = {"Failure to ask operand 1 body count",
                                 "Failure to ask operand 2 body count"};
    const char* item_text[2] = {"Failure to ask operand 1 body list item",
                                "Failure to ask operand 2 body list item"};
    int n = 0;
    if (const int s = report_uf_failure(count_text[k], UF_MODL_ask_list_count(list, &n)); s != 0)
        return s;
    // An empty list succeeds with a count of 0 and null tags, just like a null list.
    if (n <= 0) return 0;
    out->tags = static_cast<tag_t*>(std::calloc(static_cast<size_t>(n), sizeof(tag_t)));
    if (out->tags == nullptr) return print_error_return("ERROR : out of memory reading operands\n");
    for (int j = 0; j < n; ++j) {
        const int s =
            report_uf_failure(item_text[k], UF_MODL_ask_list_item(list, j, &out->tags[j]));
        if (s != 0) return s;
        // The count grows only after a tag has been read, so after a failure midway it covers just
        // the tags that are valid.
        out->count = j + 1;
    }
    return 0;
}

// The order of the tests decides the text. For a fillet, operand 2 with reference 57 gives
// "Feature gco id 57" even if bodies were read, while operand 1 with the single body 1203 gives
// "UG Tag 1203 ". The macro and plain id texts apply only when no body was found, and a positive
// reference that matches no case keeps the empty label.
void label_operand(int code, int k, int reference, Operand_Bodies* b)
{
    char* l = b->label;
    const size_t size = sizeof b->label;
    if (reference < 0) {
        std::snprintf(l, size, "Result of operation %d", -reference);
    } else if (reference == 0) {
        std::snprintf(l, size, "Nothing");
    } else if (k == 1 && code >= FIRST_FEATURE_CODE && code != CSG_SEW_POSITIVE &&
               code != CSG_SEW_NEGATIVE) {
        std::snprintf(l, size, "Feature gco id %d", reference);
    } else if (b->count == 1) {
        std::snprintf(l, size, "UG Tag %d ", b->tags[0]);
    } else if (b->count > 1) {
        std::snprintf(l, size, "UG Tags %d ...", b->tags[0]);
    } else if (k == 0 && code == CSG_TRANSFORM) {
        std::snprintf(l, size, "Macro gco id %d ", reference);
    } else if (k == 0 && code == CSG_INSTANCE) {
        std::snprintf(l, size, "gco id %d ", reference);
    }
}

// Step 1: a result reference must name an earlier operation; then its bodies and label.
int read_operand(int i, int k, const Csg_Operation_Record& r, Operand_Bodies* b)
{
    const int reference = r.operands[k];
    // Reference -n means operation n counted from 1, which is index n - 1. For i = 2, reference -2
    // names index 1 and passes, while -3 names index 2, the operation itself, and is refused.
    if (reference < 0 && -reference - 1 >= i) {
        print_error_message("ERROR : in history processing for operation %d\n", i);
        return -1;
    }
    if (reference != 0) {
        if (const int s = read_operand_list(r.body_lists[k], k, b); s != 0) return s;
    }
    // Comes after the list is read, because the label uses the body count and the first tag.
    label_operand(r.operation, k, reference, b);
    return 0;
}

// Code 0: operand 1's bodies, then operand 2's not already among them; no NX call.
int merge_operands(const Operand_Bodies& a, const Operand_Bodies& b, int* count, tag_t** result)
{
    const int room = a.count + b.count;
    // Two empty operands are a success; the count of 0 and null result set by wr_csg_operation_ug
    // stand.
    if (room == 0) return 0;
    auto* out = static_cast<tag_t*>(std::malloc(sizeof(tag_t) * static_cast<size_t>(room)));
    if (out == nullptr) return print_error_return("ERROR : out of memory merging operands\n");
    int n = 0;
    for (int j = 0; j < a.count; ++j) out[n++] = a.tags[j];
    // The search covers everything stored so far, so repeats within operand 2 are dropped too.
    // Operands {5, 7} and {7, 9} give {5, 7, 9} with a count of 3, one less than the room
    // allocated.
    for (int j = 0; j < b.count; ++j) {
        bool seen = false;
        for (int m = 0; m < n && !seen; ++m) seen = out[m] == b.tags[j];
        if (!seen) out[n++] = b.tags[j];
    }
    *count = n;
    *result = out;
    return 0;
}

// Bundles what the handlers need for one operation. It owns nothing, and its pointers lead to the
// locals and arguments of wr_csg_operation_ug, so it must not outlive that call. count and result
// point at the operation's own entries, which the handlers fill directly.
struct Dispatch {
    int i;
    Csg_Operation_Record* record;
    GCO_Data* slots;
    int entity_count;
    Csg_Outcome* summary;
    const Operand_Bodies* operands[2];
    char* feature_name;
    int* count;
    tag_t** result;
    // Set once run_form_feature has printed its own messages, so that report_operation does not
    // report the same failure again.
    bool form_failure_reported = false;
};

// Splits and sews act on the first body of operand 1; without one there is nothing to act on.
int run_split_or_sew(Dispatch& d)
{
    const int code = d.record->operation;
    const Operand_Bodies& a = *d.operands[0];
    const Operand_Bodies& b = *d.operands[1];
    // The check must come before a.tags[0] is read, since tags is null for an empty operand.
    if (a.count < 1) {
        print_error_message("ERROR : solid processing - %s operation %d has no body to act on\n",
                            csg_operation_name(code), d.i + 1);
        return -1;
    }
    // Operand 1's first body is passed as the cutting tool and operand 2's bodies as the targets.
    // The result is therefore operand 2's bodies, and further bodies in operand 1 are not used.
    if (code == CSG_SPLIT_POSITIVE || code == CSG_SPLIT_NEGATIVE)
        return wr_split_ug(code, a.tags[0], b.count, b.tags, d.feature_name, d.count, d.result);
    return wr_sew_ug(code, a.tags[0], b.count, b.tags, d.feature_name, d.count, d.result);
}

int run_form_feature(Dispatch& d)
{
    const int code = d.record->operation;
    // Transforms and instances work on the bodies of operand 2, the other codes on those of
    // operand 1.
    const Operand_Bodies& on =
        code == CSG_TRANSFORM || code == CSG_INSTANCE ? *d.operands[1] : *d.operands[0];
    // operands[1] goes in as a gco id, not as a body. The feature list is passed by address so
    // that a list stored there stays in the record, where release_csg_write deletes it.
    const int s = wr_form_feature_ug(code, d.slots, d.entity_count, d.record->operands[1], on.count,
                                     on.tags, d.summary, d.feature_name,
                                     &d.record->feature_lists[1], d.count, d.result);
    // A failed transform or instance returns its raw status here and leaves the reporting to
    // report_operation.
    if (s == 0 || !is_form_feature(code)) return s;
    print_error_message("ERROR : %s Operation has failed\n", csg_operation_name(code));
    print_error_message("ERROR : Continuing to process CSG without feature\n");
    run_status.write_status = RUN_STATUS_FAILED;
    d.form_failure_reported = true;
    // The handler's status is replaced by one of two codes so that the solid writer can tell a
    // draft, shell or thick failure from other form features. The result may still be filled:
    // wr_form_feature_ug hands back a copy of the input bodies along with its failure, and the
    // history can go on with them.
    return is_shape_feature(code) ? CSG_SHAPE_FEATURE_FAILED : CSG_FORM_FEATURE_FAILED;
}

// Step 4: the handler of the code.
int dispatch_operation(Dispatch& d)
{
    const int code = d.record->operation;
    const Operand_Bodies& a = *d.operands[0];
    const Operand_Bodies& b = *d.operands[1];
    switch (code) {
    case CSG_NULL: return merge_operands(a, b, d.count, d.result);
    case CSG_UNION:
    case CSG_INTERSECT:
    case CSG_SUBTRACT:
        return wr_boolean_ug(code, a.count, a.tags, b.count, b.tags, d.count, d.result);
    case CSG_SPLIT_POSITIVE:
    case CSG_SPLIT_NEGATIVE:
    case CSG_SEW_POSITIVE:
    case CSG_SEW_NEGATIVE: return run_split_or_sew(d);
    case CSG_ASSEMBLE:
        print_error_message("ERROR : solid processing - unsupported assemble operation\n");
        return -1;
    default: break;
    }
    // Tested after the switch, so codes with a case of their own never reach it. Whatever matches
    // neither is refused with its number.
    if (is_form_feature(code) || code == CSG_TRANSFORM || code == CSG_INSTANCE)
        return run_form_feature(d);
    print_error_message("ERROR : solid processing - unsupported operation %d\n", code);
    return -1;
}

// Step 5.
void report_operation(const Dispatch& d, int status)
{
    const char* name = csg_operation_name(d.record->operation);
    if (status == 0) {
        // The name buffer starts empty, so the feature name is printed only if a handler wrote
        // one.
        const bool named = d.feature_name[0] != '\0';
        print_write_message("INFO : %s Operation successful - %d bodies %s%s\n", name, *d.count,
                            named ? " - Feature Name " : "", d.feature_name);
    } else if (!d.form_failure_reported) {
        print_error_message("ERROR : solid processing - %s failure\n", name);
        run_status.write_status = RUN_STATUS_FAILED;
    }
}

} // namespace

const char* csg_operation_name(int code)
{
    // Checked here because the code comes from the model's records and would otherwise index
    // outside the table.
    if (code < 0 || code >= CSG_OPERATION_CODES) return UNKNOWN_NAME;
    return NAMES[static_cast<size_t>(code)];
}

int wr_csg_operation_ug(int i, Csg_Operation_Record* record, GCO_Data* slots, int entity_count,
                        Csg_Outcome* summary, int* results_count, tag_t** results)
{
    // Cleared before anything can fail, so an early return leaves an empty entry that can be
    // counted and freed like the others.
    results_count[i] = 0;
    results[i] = nullptr;
    Operand_Bodies a, b;
    // An operand failure returns before the operation line is printed and does not reach
    // report_operation. The destructors of a and b free whatever had been read.
    if (const int s = read_operand(i, 0, *record, &a); s != 0) return s;
    if (const int s = read_operand(i, 1, *record, &b); s != 0) return s;
    const bool diags = nx_write_settings.feat_diags != 0;
    if (diags) {
        print_debug_message("<FEAT> : Operation start time : \n");
        print_time_now();
    }
    print_write_message("INFO : Operation %d : %s : Operand 1 %s : Operand 2 %s\n", i + 1,
                        csg_operation_name(record->operation), a.label, b.label);
    char feature_name[CSG_FEATURE_NAME_SIZE] = "";
    // The values follow the order in which Dispatch declares its members, so a new member has to
    // be added in both places. form_failure_reported is left out and starts as false.
    Dispatch d{i,          record,   slots,        entity_count,
               summary,    {&a, &b}, feature_name, &results_count[i],
               &results[i]};
    const int status = dispatch_operation(d);
    report_operation(d, status);
    if (diags) {
        print_debug_message("<FEAT> : Operation finish time : \n");
        print_time_now();
    }
    // A non-zero status does not mean an empty result, so the caller has to look at both.
    return status;
}
