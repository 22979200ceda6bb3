/*
 * Works out how many history lines a body needs and keeps its feature records in step with that
 * number. classify_body_features fills the records from the NX feature list and tallies them in
 * the same pass, while count_history_lines tallies again from the classes the records hold by
 * then. Both end in lines_from_counts, which also derives how many booleans came with the
 * primitives themselves. resolve_primbool_mismatch and adjust_primbool_booleans change the records
 * in place; check_feature_counts only compares them with a line count.
 */
#include "nx/read/history/line_counts.h"

#include <string>
#include <vector>

#include "nx/read/history/feature_types.h"
#include "nx/read/history/history_table.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";

// The records of a body by class, as the line count takes them.
struct Class_Counts {
    // Not tallied by count_class: lines_from_counts sets it to what the other classes leave of the
    // count.
    int prim = 0;
    int boolean = 0;
    int oper = 0;
    int unsupported = 0;
    int suppressed = 0;
    int noprocess = 0;
};

void count_class(int code, Class_Counts* counts)
{
    switch (code) {
    case FEAT_BOOL: ++counts->boolean; break;
    case FEAT_OPER: ++counts->oper; break;
    case FEAT_UNSUPPORTED: ++counts->unsupported; break;
    case FEAT_SUPPRESSED: ++counts->suppressed; break;
    case FEAT_NOPROCESS: ++counts->noprocess; break;
    default: break; // primitives, booleaned or not, are what is left
    }
}

struct Line_Count_Options {
    bool recount = false; // after the readers: prim_ops 0 when every primitive has its boolean
};

// One line per boolean feature and operation when every later primitive has its boolean, else
// one per primitive after the first and per operation (the rest booleaned at creation).
int lines_from_counts(int count, Class_Counts c, int* prim_ops, Line_Count_Options options)
{
    const bool debug = nx_reader_environment.debug;
    if (debug) {
        print_debug_message("<FEAT> - nfeat_unsupported = %d\n", c.unsupported);
        print_debug_message("<FEAT> - nfeat_suppressed = %d\n", c.suppressed);
        print_debug_message("<FEAT> - nfeat_noprocess = %d\n", c.noprocess);
    }
    // FEAT_PRIM and FEAT_PRIMBOOL fall together into this remainder, so it holds only while the
    // other tallies cover the rest of the records exactly once.
    c.prim = count - c.boolean - c.oper - c.unsupported - c.suppressed - c.noprocess;
    if (debug)
        print_debug_message("<FEAT> - nfeat_prim = %d, nfeat_bool = %d, nfeat_oper = %d\n", c.prim,
                            c.boolean, c.oper);
    int lines = 0;
    // Each boolean joins two bodies, so n primitives become one body through n - 1 booleans: 3
    // primitives, 2 booleans and 1 operation give 3 lines.
    if (c.prim - c.boolean == 1) {
        lines = c.boolean + c.oper;
        if (options.recount && prim_ops != nullptr) *prim_ops = 0;
    } else {
        // With 4 primitives, 2 booleans and 1 operation this is 1 + 4 - 1 = 4 lines, and implicit
        // is 4 - 2 - 1 = 1, the join that has no boolean feature.
        lines = c.oper + c.prim - 1;
        const int implicit = c.prim - c.boolean - 1;
        if (prim_ops != nullptr) *prim_ops = implicit;
        if (debug) {
            print_debug_message("\n");
            print_debug_message(options.recount ? "<FEAT> - <INFO> - %d boolean operations "
                                                  "performed at primary creation time\n"
                                                : "<FEAT> - %d boolean operations performed at "
                                                  "primary creation time\n",
                                implicit);
        }
    }
    if (debug) print_debug_message("<FEAT> - No of lines in history table = %d\n", lines);
    return lines;
}

// Record i from list item i: its type, name, tag and class.
void fill_record(uf_list_p_t features, int i, Feat_struc* record)
{
    // A failed query is reported but does not stop the fill; tag, type and name keep their null
    // start values, which the calls below then receive.
    tag_t tag = NULL_TAG;
    report_uf_failure("Failure to ask body feature list item",
                      UF_MODL_ask_list_item(features, i, &tag));
    char* type = nullptr;
    char* name = nullptr;
    report_uf_failure("Failure to ask feature type", UF_MODL_ask_feat_type(tag, &type));
    report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(tag, &name));
    const int code = feature_type_id(tag, type != nullptr ? type : "", name != nullptr ? name : "");
    if (code == FEAT_UNSUPPORTED)
        print_debug_message("<FEAT> - Warning - feature type (%s) not recognised\n",
                            type != nullptr ? type : "");
    record->ftype = feature_record_text(type, FEAT_TYPE_MAX);
    record->fname = feature_record_text(name, FEAT_NAME_MAX);
    record->ftype_id = code;
    record->ug_tag = tag;
    // NX allocates both texts for the caller, so they are freed here, after the last use of either
    // pointer.
    UF_free(type);
    UF_free(name);
}

// A later instance of a set is no line of its own (the first is the set's operation), and a
// mirror with its boolean is one operation.
void correct_for_sets(const Feat_struc& record, Class_Counts* counts)
{
    // rfind from position 0 tests the start of the name only, so "INSTANCE[0]" followed by more
    // text still counts as the first instance.
    if (record.ftype == NX_FEATURE_INSTANCE && record.fname.rfind(FIRST_INSTANCE_MARK, 0) != 0) {
        // Moves the record from one tally to another, which keeps the sum that the primitive
        // remainder depends on; record.ftype_id itself is unchanged.
        --counts->oper;
        ++counts->noprocess;
    }
    if (record.ftype != NX_FEATURE_MIRROR) return;
    tag_t meta = NULL_TAG;
    if (has_meta_child(record.ug_tag, &meta) == 1) {
        --counts->boolean;
        ++counts->noprocess;
    } else {
        print_debug_message("<FEAT> - Warning - Mirror feature (Tag %d) is not booleaned\n",
                            static_cast<int>(record.ug_tag));
    }
}

} // namespace

int classify_body_features(int count, Feat_struc* feat, uf_list_p_t features, int* prim_ops)
{
    // A null feat is accepted when count is 0, since no record is then touched.
    if (count < 0 || (count > 0 && feat == nullptr)) return -1;
    Class_Counts counts;
    for (int i = 0; i < count; ++i) {
        fill_record(features, i, &feat[i]);
        count_class(feat[i].ftype_id, &counts);
        // Must follow count_class, because it takes back a tally made there.
        correct_for_sets(feat[i], &counts);
    }
    return lines_from_counts(count, counts, prim_ops, Line_Count_Options{});
}

int count_history_lines(int count, Feat_struc* feat, int* prim_ops)
{
    if (count < 0 || (count > 0 && feat == nullptr)) return -1;
    Class_Counts counts;
    // No set correction here: read_instance_feature has by then marked the instances it read
    // FEAT_NOPROCESS in the records themselves.
    for (int i = 0; i < count; ++i) count_class(feat[i].ftype_id, &counts);
    Line_Count_Options options;
    options.recount = true;
    return lines_from_counts(count, counts, prim_ops, options);
}

int resolve_primbool_mismatch(Feat_struc* feat, int count, int prim_ops, int* processed)
{
    if (nx_reader_environment.debug) print_feature_records(feat, count);
    // Sized by the booleaned primitives there are, not by what the dispatch counted.
    std::vector<int> primbools;
    for (int i = 0; feat != nullptr && i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIMBOOL) primbools.push_back(i);
    int np = static_cast<int>(primbools.size());
    for (int i : primbools) {
        // One child that is a boolean feature is enough; the break keeps a record with several
        // such children from lowering np twice. With 3 booleaned primitives, 2 of them feeding
        // booleans, np ends at 1.
        for (tag_t child : feat[i].child_tags) {
            const int j = find_feature_by_tag(child, feat, count);
            if (j < 0 || feat[j].ftype_id != FEAT_BOOL) continue;
            feat[i].ftype_id = FEAT_PRIM;
            --np;
            break;
        }
    }
    if (np == prim_ops) {
        if (processed != nullptr) *processed = np;
        return 0;
    }
    // Records already set back to FEAT_PRIM stay so on this path, and *processed is not written.
    print_debug_message("<FEAT> - Unable to resolve primitive boolean mis-match\n");
    print_debug_message("<FEAT> - prim_ops = %d, np = %d\n", prim_ops, np);
    return 1;
}

int check_feature_counts(const Feat_struc* feat, int count, int lhis)
{
    int nops = 0, nprims = 0, nbools = 0, nfeatbools = 0;
    for (int i = 0; feat != nullptr && i < count; ++i) {
        switch (feat[i].ftype_id) {
        case FEAT_OPER: ++nops; break;
        case FEAT_PRIM: ++nprims; break;
        case FEAT_BOOL: ++nbools; break;
        case FEAT_PRIMBOOL: ++nfeatbools; break;
        case FEAT_UNSUPPORTED:
        case FEAT_SUPPRESSED:
        case FEAT_NOPROCESS: break;
        default:
            // An unknown class is reported but enters no tally, so it does not by itself make the
            // check fail.
            print_debug_message("<FEAT> - ERROR - unrecognised ftype_id (%d)\n", feat[i].ftype_id);
            break;
        }
    }
    // Unlike the remainder in lines_from_counts, nprims leaves out the FEAT_PRIMBOOL records, so
    // the rule of one more primitive than booleans applies here even when some were booleaned at
    // creation. 3 primitives, 2 booleans, 1 booleaned primitive and 1 operation need lhis 4.
    if (nprims - nbools == 1) {
        if (lhis == nbools + nfeatbools + nops) return 0;
        print_debug_message("<FEAT> - ERROR - nbools = %d, nfeatbools = %d, nops = %d\n", nbools,
                            nfeatbools, nops);
        return 2;
    }
    print_debug_message("<FEAT> - ERROR - nprims = %d, nbools = %d\n", nprims, nbools);
    if (nx_reader_environment.code_debug) print_feature_records(feat, count);
    return 1;
}

int adjust_primbool_booleans(Feat_struc* feat, int count, int* feat_oper)
{
    int without_target = 0;
    for (int i = 0; feat != nullptr && i < count; ++i) {
        Feat_struc& record = feat[i];
        if (record.ftype_id != FEAT_PRIMBOOL) continue;
        if (record.target_ref == 0) {
            ++without_target;
            continue;
        }
        // Only earlier records are searched, and they have had their own adjustment, so a boolean
        // flipped above is seen here in its new form.
        for (int j = 0; j < i; ++j) {
            if (feat[j].work_id != record.target_ref ||
                feat[j].ug_boolean != NX_FEATURE_BOOLEAN_SUBTRACT)
                continue;
            // Made into a body that is itself subtracted: its boolean works the other way.
            int operation = 0;
            // Taking B and C together from A equals taking each in turn, so a C united onto a
            // subtracted B becomes a subtraction. There is no break: a second matching record
            // flips the boolean back.
            if (record.ug_boolean == NX_FEATURE_BOOLEAN_SUBTRACT) {
                record.ug_boolean = NX_FEATURE_BOOLEAN_UNITE;
                operation = CSG_UNION;
            } else if (record.ug_boolean == NX_FEATURE_BOOLEAN_UNITE) {
                record.ug_boolean = NX_FEATURE_BOOLEAN_SUBTRACT;
                operation = CSG_SUBTRACT;
            } else {
                continue;
            }
            // Kept in step with ug_boolean, under the same index as the record.
            if (feat_oper != nullptr) feat_oper[i] = operation;
            if (nx_reader_environment.debug)
                print_debug_message("<FEAT> - primbool %s boolean adjusted\n",
                                    record.fname.c_str());
        }
    }
    return without_target;
}
