// The smart model instance reader's first phases: the instance's relatives logged, its
// preferences, and the record built from its product definition (kind, texts, datums).
#include <cstdlib>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/smart/smart_instance_steps.h"
#include "nx/read/pmi/text_orientation.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Arrowheads of this type and above draw nothing.
constexpr int ARROWHEAD_NONE = 6;

// Guards the %s arguments of the messages below, as NX may leave a title, name or string null.
const char* text_of(const char* s)
{
    return s != nullptr ? s : "";
}

// Only writes messages; nothing found here is stored in s.
void log_parents(const Smart_Read& s)
{
    const int tag = static_cast<int>(s.tag);
    int count = 0;
    tag_t* parents = nullptr;
    const int status = UF_SO_ask_parents(s.tag, UF_SO_ASK_FACES_AND_EDGES, &count, &parents);
    // A successful call with a count of 0 takes the other branch too, so its message may show irc
    // 0.
    if (status == 0 && count > 0) {
        print_debug_message("INFO : Smart type 158 object %d has %d parents\n", tag, count);
        for (int k = 0; k < count; ++k) {
            // Reset for each parent, so that one whose properties cannot be read does not show the
            // values of the parent before it.
            int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
            ask_object_display_props_ug(parents[k], &type, &subtype, &layer, &show, &colour, &font,
                                        &width);
            print_debug_message("158 object %d parent %d, type %d,%d show %d\n", tag,
                                static_cast<int>(parents[k]), type, subtype, show);
        }
    } else {
        print_debug_message("INFO : Smart type 158 object %d has no parents, irc %d\n", tag,
                            status);
        // Having no parents is an ordinary state with its own status, so it is not reported as a
        // failed call.
        if (status != NX_status_so_no_parents)
            report_uf_failure("calling UF_SO_ask_parents", status);
    }
    UF_free(parents);
}

void log_children(const Smart_Read& s)
{
    const int tag = static_cast<int>(s.tag);
    int count = 0;
    tag_t* children = nullptr;
    const int status = UF_SO_ask_children(s.tag, UF_SO_ASK_CHILDREN_ALL, &count, &children);
    if (status != 0 || count <= 0) {
        print_debug_message("IFO : Smart type 158 object %d has no children, irc %d\n", tag,
                            status);
        // The early return needs its own release of the list; the one at the end is reached only
        // when there are children.
        UF_free(children);
        return;
    }
    print_debug_message("INFO : Smart type 158 object %d has %d children\n", tag, count);
    for (int k = 0; k < count; ++k) {
        int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
        ask_object_display_props_ug(children[k], &type, &subtype, &layer, &show, &colour, &font,
                                    &width);
        print_debug_message("IFO : Smart type 158 object %d child %d, type %d,%d show %d\n", tag,
                            static_cast<int>(children[k]), type, subtype, show);
        // A type still 0 means the display properties gave none, so NX is asked directly. The call
        // writes into the same two variables, which the message then prints.
        if (type == 0 && UF_OBJ_ask_type_and_subtype(children[k], &type, &subtype) == 0)
            print_info_message("UF_OBJ_ask_type_and_subtype gives ptype %d, stype %d\n", type,
                               subtype);
    }
    UF_free(children);
}

// "INFO : Tag (<label>) %d is ptype %d, stype %d\n" on the info channel.
void log_type(tag_t tag, const char* label)
{
    // The status of the call is not looked at; starting from 0 gives the message defined numbers
    // in any case.
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    print_info_message("INFO : Tag (%s) %d is ptype %d, stype %d\n", label, static_cast<int>(tag),
                       type, subtype);
}

// --- The product attributes logged and turned into texts.

void log_value(int index, const UF_PD_attribute_value_s& v)
{
    print_debug_message("INFO :      Attr %d title = '%s', type = %d\n", index, text_of(v.title),
                        v.type);
    // A list value has no case here, so only its type number is logged, while value_text still
    // turns it into a line of text.
    switch (v.type) {
    case UF_PD_VALUE_INTEGER:
        print_debug_message("INFO :      int value = %d\n", v.integer_value);
        break;
    case UF_PD_VALUE_NUMBER:
        print_debug_message("INFO :      num value = %f\n", v.number_value);
        break;
    case UF_PD_VALUE_STRING:
    case UF_PD_VALUE_URL_NOTE:
        print_debug_message("INFO :      value = '%s'\n", text_of(v.string_value));
        break;
    default: print_debug_message("INFO :      unrecognised attr value type %d\n", v.type); break;
    }
}

void log_attribute(int index, const UF_PD_product_attribute_s& a)
{
    print_debug_message("INFO : Attr %d, Attr type %d, type name = '%s'\n", index, a.type,
                        text_of(a.type_name));
    print_debug_message("INFO :      Attr name = '%s'\n", text_of(a.name));
    // The null test sits in the loop condition, so a count without an array logs nothing.
    for (int k = 0; k < a.num_values && a.values != nullptr; ++k) log_value(k, a.values[k]);
}

// The notice a kind's builder gave, on gco id 0 for the input part only.
void keep_notice(const Smart_Read& s, char* notice)
{
    // Takes over the notice: it is freed whether or not it was stored, and the caller must not use
    // it afterwards. Notices of parts other than the input part are dropped.
    if (notice != nullptr && s.top_part == 1) add_notice_text_attribute(s.slots, 0, notice);
    std::free(notice);
}

void add_value_data_text(const Smart_Read& s, const UF_PD_product_attribute_s& a, int kind)
{
    // The record's type decides here, not kind. Only start_record makes a roughness record, so a
    // surface finish attribute that arrives through read_without_record, whose record is
    // DIM2_TEXT, goes to the general builders.
    if (s.record->dim_type == DIM2_KIND_ROUGHNESS) {
        // The ISO layout serves whatever is neither JIS nor ANSI, so DIN (4) and an unknown
        // standard (-1) use it as well.
        if (s.standard == PD_SURFACE_FINISH_JIS)
            add_jis_surface_finish_text_to_dim2(s.record, &a);
        else if (s.standard == PD_SURFACE_FINISH_ANSI)
            add_ansi_surface_finish_text_to_dim2(s.record, &a);
        else
            add_iso_surface_finish_text_to_dim2(s.record, &a);
        return;
    }
    // The builder answers through this pointer and keep_notice releases it. The builder's return
    // code is not used: callers judge success by the record's text count, and lack of memory has
    // already set the read status.
    char* notice = nullptr;
    add_product_def_text_to_dim2(s.record, &a, kind, &notice);
    keep_notice(s, notice);
}

// One attribute's texts (step a or b); false when it had neither value data nor values.
bool add_attribute_texts(Smart_Read* s, const UF_PD_product_attribute_s& a)
{
    // Value data wins: when an attribute has both, its plain values are not turned into texts. The
    // kind passed on is that of the attribute record, not the attribute's own type.
    if (a.num_value_dats > 0 && a.value_dats != nullptr) {
        print_debug_message("INFO :    Num attr value_dats = %d\n", a.num_value_dats);
        add_value_data_text(*s, a, s->kind);
        return true;
    }
    if (a.num_values > 0 && a.values != nullptr) {
        add_attribute_values_to_dim2(s->record, &a);
        return true;
    }
    print_error_message("ERROR: processing product definition tag %d (attr type %d) NO values\n",
                        static_cast<int>(s->product_definition), s->kind);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// The attribute data kept for the note reader: the last one read, the one before freed.
void keep_last_attribute(Smart_Read* s, UF_PD_product_attribute_s* a)
{
    // Frees the data read before, so pointers into the earlier attribute are invalid after this
    // call. s->attributes must be null or owned by s at the first call, and the same data must not
    // be passed twice.
    UF_free(s->attributes);
    s->attributes = a;
    s->last_attribute = a;
}

// The note is not translated: the run says so.
bool no_text_error(const Smart_Read& s)
{
    // Answers false so that callers can assign or return the result directly.
    print_error_message("ERROR: processing product definition tag %d (attr type %d)\n",
                        static_cast<int>(s.product_definition), s.kind);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// Every product attribute read into the record; false when one gave no text or none was read.
bool read_product_attributes(Smart_Read* s)
{
    int count = 0;
    tag_t* attributes = nullptr;
    // A failure is only reported here. If no attributes came back, the loop does not run and the
    // empty record is caught by the check after it.
    report_uf_failure("UF_PD_ask_product_attributes",
                      UF_PD_ask_product_attributes(s->product_definition, &count, &attributes));
    bool produced = true;
    for (int k = 0; k < count && attributes != nullptr; ++k) {
        UF_PD_product_attribute_s* a = nullptr;
        // An attribute whose data cannot be read is skipped and does not by itself make the result
        // false; the others may still give the note its text.
        if (report_uf_failure("UF_PD_ask_product_attribue_data",
                              UF_PD_ask_product_attribue_data(attributes[k], &a)) != 0 ||
            a == nullptr)
            continue;
        // Handed to s before it is used, so s owns the data whatever happens next and it is not
        // freed in this loop body.
        keep_last_attribute(s, a);
        log_attribute(k, *a);
        // The texts are added first, then the record's total is looked at. That total covers all
        // attributes so far: once one has given a text, a later one that adds none passes this
        // second test. A failure does not end the loop, and produced never turns true again.
        if (!add_attribute_texts(s, *a) || s->record->ntext == 0) produced = no_text_error(*s);
    }
    // Releases the list of tags only; the data of the last attribute stays with s.
    UF_free(attributes);
    // Catches a definition with no readable attributes. Testing produced first avoids a second
    // error for a failure already reported.
    if (produced && s->record->ntext == 0) produced = no_text_error(*s);
    return produced;
}

// --- The record.

struct Kind_Row {
    int dim_type;
    int sub_type;
};
// The roughness sub-type is a starting value, which start_record replaces when the symbol string
// yields a code. Kinds without a case become plain text records.
Kind_Row kind_row(int t)
{
    switch (t) {
    case PD_KIND_SURFACE_FINISH: return {DIM2_KIND_ROUGHNESS, DIM2_SUB_ROUGHNESS_UNKNOWN};
    case PD_KIND_BALLOON_NOTE: return {DIM2_KIND_BALLOON, DIM2_SUB_UNDEFINED};
    case PD_KIND_LOCATOR_DESIGNATOR: return {DIM2_KIND_LOCATOR, DIM2_SUB_LOCATOR_DESIGNATOR};
    default: return {DIM2_TEXT, DIM2_SUB_UNDEFINED};
    }
}

// The record in slot g, of the kind t gives; a surface finish's code from its symbol string.
bool start_record(Smart_Read* s, const UF_PD_attribute_record_s& r)
{
    s->record = create_dimension2(GCO_DIM2_BLANK_STYLED);
    if (s->record == nullptr) return false;
    // Placed in the slot at once, so that the record is reachable there even if reading its texts
    // fails later.
    s->slots[s->g].entity = s->record;
    const Kind_Row row = kind_row(s->kind);
    s->record->dim_type = row.dim_type;
    s->record->sub_type = row.sub_type;
    if (s->kind == PD_KIND_SURFACE_FINISH) {
        // A standard named in the symbol string comes first. The second source is asked only when
        // the standard is still unknown afterwards.
        const int code = parse_surface_finish_symbol(r.symbol_display, &s->standard);
        if (s->standard == PD_SURFACE_FINISH_UNKNOWN)
            get_pmi_surface_finish_standard(s->tag, &s->standard);
        // 0 is a valid code, so only a negative one leaves the unknown sub-type in place.
        if (code >= 0) {
            s->record->sub_type = code;
            print_info_message("INFO : Dim roughness type = %d\n", code);
        }
    }
    // Remembers how many texts the record had before the product attributes add theirs.
    s->first_text = s->record->ntext;
    return true;
}

// A datum per face or edge the product definition refers to.
void add_reference_datums(Smart_Read* s)
{
    const UF_PD_product_definition_data_s& d = *s->data;
    print_debug_message("INFO : No of geometry references = %d\n", d.num_geometry_references);
    for (int k = 0; k < d.num_geometry_references && d.geometry_references != nullptr; ++k) {
        const tag_t ref = d.geometry_references[k];
        int type = 0, subtype = 0;
        // When the query fails, type keeps its 0 and the test below skips the reference.
        report_uf_failure("calling UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(ref, &type, &subtype));
        print_debug_message("     : ref %d (tag %d) is type (%d, %d)\n", k, static_cast<int>(ref),
                            type, subtype);
        // Other geometry, such as a whole body, gets no datum; faces and edges are the two
        // sub-types with a datum kind.
        if (type != UF_solid_type ||
            (subtype != UF_solid_face_subtype && subtype != UF_solid_edge_subtype))
            continue;
        const int kind = subtype == UF_solid_face_subtype ? DATUM_FACE : DATUM_EDGE;
        GCO_Dimension2* r = s->record;
        // The list grows by one pointer per datum. Both allocations are made before either is
        // checked, so one branch can handle the failure of one or both.
        void* grown = gco_realloc(r->datum, static_cast<size_t>(r->ndatum + 1) * sizeof(*r->datum));
        auto* datum = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
        // Stored even if the datum itself could not be made, because growing may have moved the
        // list and the old pointer would be stale. ndatum is unchanged then, so the spare entry is
        // not counted.
        if (grown != nullptr) r->datum = static_cast<GCO_Dim2_Datum**>(grown);
        if (grown == nullptr || datum == nullptr) {
            gco_free(datum);
            print_error_message("ERROR : no memory for a datum of smart pmi tag %d\n",
                                static_cast<int>(s->tag));
            // Ends the whole loop; datums added before this one stay valid in the record.
            return;
        }
        *datum = {static_cast<int32_t>(ref), r->picture_number, kind, 0};
        r->datum[r->ndatum++] = datum;
        // Set only here, so a record whose references are all skipped is not marked associative by
        // this function.
        r->associative = DRAFT_YES;
    }
}

void log_record_texts(const UF_PD_attribute_record_s& r)
{
    // These titles and strings are logged only; the record's texts come from the product
    // attributes instead.
    for (int k = 0; k < r.num_texts && r.texts != nullptr; ++k) {
        print_debug_message("INFO : PD Text Title = '%s'\n", text_of(r.texts[k].title));
        const UF_PD_string_list_s& dat = r.texts[k].dat;
        for (int i = 0; i < dat.num_strings && dat.strings != nullptr; ++i)
            print_debug_message("PD Text String : '%s'\n", text_of(dat.strings[i]));
    }
}

// The product definition with its attribute record: the kind's record, texts and datums.
bool read_with_record(Smart_Read* s)
{
    // smart_read_definition has checked that both the data and its attribute record are there, so
    // neither is tested again.
    const UF_PD_attribute_record_s& r = *s->data->attribute;
    print_info_message("INFO : Attr Type = %d\n", r.type);
    print_info_message("     : Attr Group = '%s'\n", text_of(r.group));
    print_info_message("     : Attr Name = '%s'\n", text_of(r.name));
    print_info_message("     : Attr SymbolDisp = '%s'\n", text_of(r.symbol_display));
    s->kind = r.type;
    // Both limits are supported kinds. The test stands before start_record, so an unsupported kind
    // creates no record and leaves the slot alone.
    if (s->kind < PD_KIND_FIRST || s->kind > PD_KIND_LAST) {
        print_info_message("INFO : Product definition type %d not currently supported\n", s->kind);
        run_status.read_status = RUN_STATUS_FAILED; // a note of that kind is not translated
        return false;
    }
    if (!start_record(s, r)) return false;
    const bool produced = read_product_attributes(s);
    // Datums are added only to a record that got its texts, and not when the option prefers
    // association with the body.
    if (produced && s->data->num_geometry_references > 0 &&
        !addin_options.view.pmi_assoc_body_prefer)
        add_reference_datums(s);
    log_record_texts(r);
    return produced;
}

// An attribute of type 0 without values: one empty line stands for it.
bool add_placeholder_text(GCO_Dimension2* record)
{
    // All three pieces are allocated first and checked together, so the record is not touched
    // unless everything needed exists.
    Gco_char_block2* b = create_dim2_text(0);
    GCO_Dim2_Subtext* line = create_dim2_subtext(0);
    auto** lines = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    if (b == nullptr || line == nullptr || lines == nullptr) {
        gco_free(lines);
        free_dim2_subtext(&line);
        free_dimension2_text(&b);
        return false;
    }
    b->text_type = DIM2_TEXT_FAKE;
    b->nlines = 1;
    lines[0] = line;
    // From here the text holds both the list and the line, so the failure path below releases the
    // text alone; freeing the pieces as well would free them twice.
    b->stxt = lines;
    b->nstxt = 1;
    // On success the record owns the text, and it must not be freed here.
    if (append_dim2_text(record, b)) return true;
    free_dimension2_text(&b);
    return false;
}

// Without an attribute record: every attribute's texts gathered into one text record.
bool read_without_record(Smart_Read* s)
{
    int count = 0;
    UF_PD_product_attribute_s* all = nullptr;
    // This call gives the attributes as one array, where read_product_attributes fetches them tag
    // by tag.
    report_uf_failure("UF_PD_ask_product_attributes",
                      UF_PD_ask_product_attribues(s->product_definition, &count, &all));
    s->record = create_dimension2(GCO_DIM2_BLANK_STYLED);
    // Done before the record is checked, so the array belongs to s even on the early return.
    keep_last_attribute(s, all);
    // keep_last_attribute has just pointed this at the start of the array, which is right for a
    // single attribute only. With a count of 3 it must be &all[2]. It points into memory owned
    // through s->attributes and is not to be freed itself.
    s->last_attribute = all != nullptr && count > 0 ? &all[count - 1] : nullptr;
    if (s->record == nullptr) return false;
    s->slots[s->g].entity = s->record;
    s->record->dim_type = DIM2_TEXT;
    s->record->sub_type = DIM2_SUB_UNDEFINED;
    s->first_text = 0;
    for (int k = 0; k < count && all != nullptr; ++k) {
        const UF_PD_product_attribute_s& a = all[k];
        log_attribute(k, a);
        // Changes with each attribute, so after the loop the kind is that of the last one, and an
        // error below names it.
        s->kind = a.type;
        if (a.num_value_dats > 0 && a.value_dats != nullptr)
            add_value_data_text(*s, a, a.type);
        else if (a.num_values > 0 && a.values != nullptr)
            add_attribute_values_to_dim2(s->record, &a);
        else if (a.type == 0)
            add_placeholder_text(s->record);
    }
    return s->record->ntext > 0 || no_text_error(*s);
}

} // namespace

// Diagnostics only: s is constant, and a failed scale query merely leaves out its line.
void smart_log_relatives(const Smart_Read& s)
{
    log_parents(s);
    log_children(s);
    double scale = 0;
    if (UF_SO_ask_scale_of_xform(s.tag, &scale) == 0)
        print_info_message("UF_SO_ask_scale_of_xform gives scale = %f\n", scale);
    log_type(s.tag, "smi_tag");
}

void smart_read_preferences(Smart_Read* s, bool again)
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    // The instance's own preferences are tried first; the arrays are sized for a full answer
    // although only a few entries are used.
    bool read = UF_DRF_ask_object_preferences(s->tag, mpi, mpr, radius, diameter) == 0;
    // A repeated read takes only the leader side and the two sizes, leaving arrow size and leader
    // font from the first read. If the object gives nothing, the earlier values all stay, with no
    // fallback to the part's preferences.
    if (again) {
        if (!read) return;
        s->leader_side = mpi[DRF_I_LEADER_ORIENTATION];
        s->text_size = mpr[DRF_R_DRAFT_AID_TEXT_SIZE];
        s->stub_size = mpr[DRF_R_STUB_SIZE];
        return;
    }
    // On the first read the part's preferences stand in for an object that has none to give. If
    // they fail too, the fields of s keep what they held.
    if (!read)
        read = report_uf_failure("calling UF_DRF_ask_preferences",
                                 UF_DRF_ask_preferences(mpi, mpr, radius, diameter)) == 0;
    if (!read) return;
    s->text_size = mpr[DRF_R_DRAFT_AID_TEXT_SIZE];
    s->stub_size = mpr[DRF_R_STUB_SIZE];
    // An arrowhead type of 6 or more gives size 0 whatever the preference says, while type 5 still
    // takes the size from the preferences.
    s->arrow_size = mpi[DRF_I_ARROWHEAD_1] >= ARROWHEAD_NONE ? 0 : mpr[DRF_R_ARROW_SIZE];
    s->leader_font = mpi[DRF_I_ARROW_LINE_1_STYLE + 1];
}

bool smart_read_definition(Smart_Read* s)
{
    const int pd = static_cast<int>(s->product_definition);
    print_debug_message("INFO : PD tag %d from instance %d\n", pd, static_cast<int>(s->tag));
    log_type(s->product_definition, "pd");
    // The data is kept in s, since the record, text and datum steps read it from there.
    const int status = UF_PD_ask_product_definition_data(s->product_definition, &s->data);
    print_debug_message("irc for ask product def data %d\n", status);
    // A failed query is not an error yet: like a definition without an attribute record, it goes
    // to read_without_record, which asks for the attributes directly and fails only if they give
    // no text or no record can be made.
    if (status == 0 && s->data != nullptr && s->data->attribute != nullptr)
        return read_with_record(s);
    return read_without_record(s);
}
