// A drafting aid's dimension2 completed from its annotation's NX Open builder: lettering colour
// and size, and the leaders the record does not hold yet.
#include "nx/read/pmi/leaders/instance_data.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <type_traits>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// A text height this close to the lettering size is kept.
constexpr double HEIGHT_TOLERANCE = 0.0001;
// Packs a colour as red * 65536 + green * 256 + blue with each component 0..255, so (1, 0.5, 0)
// becomes 255 * 65536 + 127 * 256 + 0 = 16744192.
constexpr double COLOUR_SCALE = 255;
constexpr int RED_SHIFT = 65536;
constexpr int GREEN_SHIFT = 256;

// When a reader reads the builder's leaders.
enum class Leader_Rule {
    NONE_DRAWN,   // only when the record holds no leader graphics
    DATUM_SYMBOL, // also when the first line component has length
    DATUM_TARGET, // also with pmi_pcurves, through the datum target leader reader
};

// One row per public reader: the texts it reports with and the two choices that read_instance
// leaves to the caller. The rows are constants, so a reader's behaviour is changed here and not in
// the template.
struct Instance_Reader {
    const char* name;
    const char* nx_error;      // an NXException's line, the tag follows
    const char* unknown_error; // any other exception's, the tag follows (no line end)
    bool lettering;
    Leader_Rule rule;
};

constexpr Instance_Reader LABEL = {
    "get_pmi_label_data", "ERROR : Exception thown in 'get_pmi_label_data' for tag ",
    "ERROR : Unknown Exception thown for Label PMI Tag ", true, Leader_Rule::NONE_DRAWN};
constexpr Instance_Reader FCF = {
    "get_pmi_fcf_data", "ERROR : Exception thrown in 'get_pmi_fcf_data' for tag ",
    "ERROR : Unknown Exception thrown for FCF PMI Tag ", true, Leader_Rule::NONE_DRAWN};
constexpr Instance_Reader DATUM = {
    "get_pmi_datum_data", "ERROR : Exception thown in 'get_pmi_datum_data' for tag ",
    "ERROR : Unknown Exception thown for PMI Tag ", true, Leader_Rule::DATUM_SYMBOL};
constexpr Instance_Reader SYMBOL = {
    "get_pmi_symbol_data", "ERROR : Exception thown in 'get_pmi_symbol_data' for tag ",
    "ERROR : Unknown Exception thown for Symbol Data PMI Tag ", true, Leader_Rule::DATUM_TARGET};
// The only row with lettering off: a custom symbol's sub-texts keep the size and colour they were
// read with.
constexpr Instance_Reader USER_DEFINED = {
    "get_pmi_user_defined_data", "ERROR : Exception thown in 'get_pmi_user_defined_data' for tag ",
    "ERROR : Unknown Exception thown for User Defined Data PMI Tag ", false,
    Leader_Rule::NONE_DRAWN};

// Destroys the builder on every way out: explicitly on the normal one (an exception of it
// reaches the reader's handler), quietly while an exception unwinds.
template <typename Builder>
class Builder_Guard {
public:
    explicit Builder_Guard(Builder* builder) : builder_(builder) {}
    // A copy would hold the same builder and destroy it a second time.
    Builder_Guard(const Builder_Guard&) = delete;
    Builder_Guard& operator=(const Builder_Guard&) = delete;
    ~Builder_Guard()
    {
        if (builder_ == nullptr) return;
        // A destructor that throws during unwinding ends the program, so an exception of Destroy
        // is swallowed here.
        try {
            builder_->Destroy();
        } catch (...) {}
    }
    Builder* get() const { return builder_; }
    // Clears the member before calling Destroy, so that when Destroy throws, the destructor finds
    // null and does not call it again.
    void destroy()
    {
        Builder* b = builder_;
        builder_ = nullptr;
        if (b != nullptr) b->Destroy();
    }

private:
    Builder* builder_;
};

// The record of a slot, or null for no block, a negative id or an empty slot. The entity is cast
// without a look at its type, so the caller must know that the slot holds a dimension2.
GCO_Dimension2* slot_record(GCO_Data* gco_data, int gco_id)
{
    if (gco_data == nullptr || gco_id < 0) return nullptr;
    return static_cast<GCO_Dimension2*>(gco_data[gco_id].entity);
}

// Returns the -1 itself, so that a caller can report and leave in one statement.
int no_record(const char* name, int gco_id)
{
    print_error_message("ERROR : %s - no dimension2 in slot %d\n", name, gco_id);
    return -1;
}

// Only the first of the four counts is wanted; the others are there because the counter fills them
// all.
int drawn_leaders(const GCO_Dimension2* record)
{
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    count_dim2_graphics(record, &leaders, &frames, &dimension_lines, &others);
    return leaders;
}

// A 0..1 component as 0..255, truncated; out of range or not a number: the nearest end.
int colour_component(double c)
{
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // to 0 as well. The upper limit is applied before the cast, as converting a double beyond the
    // int range is undefined. So 0.5 gives 127, 1.7 gives 255 and -0.2 gives 0.
    if (!(c > 0)) return 0;
    return static_cast<int>(std::min(c, 1.0) * COLOUR_SCALE);
}

// Every sub-text takes the colour, and the size where its height differs.
void set_subtexts(GCO_Dimension2* record, double size, int colour)
{
    // The first text decides for the whole record: when it has no sub-texts, later texts are left
    // alone too.
    if (record->ntext <= 0 || record->text == nullptr || record->text[0] == nullptr ||
        record->text[0]->nstxt <= 0)
        return;
    for (int t = 0; t < record->ntext; ++t) {
        Gco_char_block2* text = record->text[t];
        if (text == nullptr || text->stxt == nullptr) continue;
        for (int s = 0; s < text->nstxt; ++s) {
            GCO_Dim2_Subtext* sub = text->stxt[s];
            if (sub == nullptr) continue;
            // Only the height is compared. A sub-text whose height already fits keeps its own
            // width, even one that differs from the size; otherwise both become the size.
            if (std::fabs(sub->params.height - size) > HEIGHT_TOLERANCE) {
                // Traced for the very first sub-text only, to keep one line per record.
                if (t == 0 && s == 0)
                    print_debug_message("INFO : adjusting text height from %f to %f\n",
                                        sub->params.height, size);
                sub->params.height = size;
                sub->params.width = size;
            }
            // Outside the height test, so the colour is set even where the size was kept.
            sub->params.colour = colour;
        }
    }
}

void apply_lettering(NXA::LetteringStyleBuilder* lettering, GCO_Dimension2* record)
{
    // Black stands when the style has no colour object.
    NXOpen::NXColor::Rgb rgb = {0, 0, 0};
    if (NXOpen::NXColor* colour = lettering->GeneralTextColor(); colour != nullptr)
        rgb = colour->GetRgb();
    const int zid = colour_component(rgb.R) * RED_SHIFT + colour_component(rgb.G) * GREEN_SHIFT +
                    colour_component(rgb.B);
    print_debug_message("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", rgb.R, rgb.G,
                        rgb.B, zid);
    set_subtexts(record, lettering->GeneralTextSize(), zid);
}

// Whether the first line component of the annotation has length (its ends differ).
bool first_line_has_length(NXA::AnnotationManager* manager, NXA::Annotation* annotation)
{
    // Both points start out equal, so an annotation without component data or without a first line
    // counts as having no length.
    NXOpen::Point3d start, end;
    if (NXA::ComponentData* data = manager->CreateComponentData(annotation); data != nullptr) {
        const std::vector<NXA::LineComponent*> lines = data->GetLineComponents();
        if (!lines.empty() && lines[0] != nullptr) {
            start = lines[0]->StartPoint();
            end = lines[0]->EndPoint();
        }
    }
    // An exact comparison without tolerance: any difference in one coordinate counts as length.
    return start.X != end.X || start.Y != end.Y || start.Z != end.Z;
}

// Every leader of the builder, in order; a datum target's through its own leader reader.
template <typename Builder>
void read_leaders(Builder* builder, GCO_Data* gco_data, int gco_id, int* cur_id)
{
    constexpr bool datum_target = std::is_same_v<Builder, NXA::PmiDatumTargetBuilder>;
    bool draw_x = false;
    double id_symbol_size = 0;
    // Decided at compile time, because DrawX and the symbol style are asked of the datum target
    // builder alone and the template must also compile for the other builders.
    if constexpr (datum_target) {
        draw_x = builder->DrawX();
        id_symbol_size = builder->Style()->SymbolStyle()->IdSymbolSize();
    }
    NXA::LeaderDataList* list = builder->Leader()->Leaders();
    const int count = list != nullptr ? list->Length() : 0;
    // Each leader reader catches its own exceptions, so a leader that fails does not keep the
    // following ones from being read. Their return values are not looked at.
    for (int k = 0; k < count; ++k) {
        NXA::LeaderData* leader = list->FindItem(k);
        if constexpr (datum_target)
            get_pmi_leader_data3(leader, gco_data, gco_id, cur_id, draw_x, id_symbol_size);
        else
            get_pmi_leader_data(leader, gco_data, gco_id, cur_id);
    }
}

// With nothing drawn the builder's leaders are read under every rule. With, say, two leaders
// drawn, a label, feature control frame or custom symbol is left as it is, a datum target follows
// the pmi_pcurves setting, and a datum feature symbol follows the length of its first line.
bool wants_leaders(const Instance_Reader& reader, int drawn, bool line_has_length)
{
    if (drawn <= 0) return true;
    if (reader.rule == Leader_Rule::DATUM_TARGET) return addin_options.view.pmi_pcurves != 0;
    return reader.rule == Leader_Rule::DATUM_SYMBOL && line_has_length;
}

// The annotation manager belongs to the displayed part, not the work part; null when no part is
// displayed.
NXA::AnnotationManager* display_annotations()
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    return part != nullptr ? part->Annotations() : nullptr;
}

// The reader: the object of its class, the builder create makes on it, lettering and leaders.
template <typename Object, typename Builder>
int read_instance(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id,
                  const Instance_Reader& reader,
                  Builder* (*create)(NXA::AnnotationManager*, Object*))
{
    GCO_Dimension2* record = slot_record(gco_data, gco_id);
    if (record == nullptr) return no_record(reader.name, gco_id);
    // Counted before anything is added, so that the decision below rests on what the record held
    // on entry.
    const int drawn = drawn_leaders(record);
    try {
        // The cast gives null when the tag's object is of another class. That is not an error: the
        // reader then returns 0 and leaves the record untouched, as it does without a displayed
        // part or a builder.
        auto* object = dynamic_cast<Object*>(NXOpen::NXObjectManager::Get(tag));
        NXA::AnnotationManager* manager = object != nullptr ? display_annotations() : nullptr;
        if (manager == nullptr) return 0;
        Builder_Guard<Builder> builder(create(manager, object));
        if (builder.get() == nullptr) return 0;
        // The rule is tested first, so component data is created for datum feature symbols only.
        const bool line_has_length =
            reader.rule == Leader_Rule::DATUM_SYMBOL && first_line_has_length(manager, object);
        // Must come before the leaders: for a datum target, the leader reader looks for the symbol
        // circle by comparing arc radii with the first sub-text's height, which is set here.
        if (reader.lettering) apply_lettering(builder.get()->Style()->LetteringStyle(), record);
        if (wants_leaders(reader, drawn, line_has_length))
            read_leaders(builder.get(), gco_data, gco_id, cur_id);
        else
            print_debug_message("INFO : leader info already created\n");
        builder.destroy();
    } catch (const NXOpen::NXException& e) {
        std::cout << reader.nx_error << tag << " Message : " << e.Message()
                  << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << reader.unknown_error << tag << std::flush;
    }
    // Also reached after a caught exception, so 0 does not tell the caller that the lettering and
    // leaders were completed.
    return 0;
}

// These five functions give read_instance its two types: Object and Builder are deduced from the
// signature, and the parameter's class is the one the tag's object is cast to.
NXA::PmiNoteBuilder* note_builder(NXA::AnnotationManager* m, NXA::SimpleDraftingAid* aid)
{
    return m->CreatePmiNoteBuilder(aid);
}
NXA::PmiDatumTargetBuilder* target_builder(NXA::AnnotationManager* m, NXA::DatumTarget* target)
{
    return m->CreatePmiDatumTargetBuilder(target);
}
NXA::PmiFeatureControlFrameBuilder* fcf_builder(NXA::AnnotationManager* m, NXA::Fcf* fcf)
{
    return m->CreatePmiFeatureControlFrameBuilder(fcf);
}
NXA::PmiDatumFeatureSymbolBuilder* datum_builder(NXA::AnnotationManager* m, NXA::Datum* datum)
{
    return m->Datums()->CreatePmiDatumFeatureSymbolBuilder(datum);
}
NXA::PmiCustomSymbolBuilder* custom_builder(NXA::AnnotationManager* m, NXA::PmiCustomSymbol* s)
{
    return m->CustomSymbols()->CreatePmiCustomSymbolBuilder(s);
}

} // namespace

int get_pmi_label_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    return read_instance(tag, gco_id, gco_data, cur_id, LABEL, note_builder);
}

// The one reader whose builder type sends read_leaders through get_pmi_leader_data3, with the
// cross flag and symbol size taken from the builder.
int get_pmi_symbol_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    return read_instance(tag, gco_id, gco_data, cur_id, SYMBOL, target_builder);
}

int get_pmi_fcf_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    return read_instance(tag, gco_id, gco_data, cur_id, FCF, fcf_builder);
}

int get_pmi_datum_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    return read_instance(tag, gco_id, gco_data, cur_id, DATUM, datum_builder);
}

int get_pmi_user_defined_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    return read_instance(tag, gco_id, gco_data, cur_id, USER_DEFINED, custom_builder);
}

int get_draft_aid_instance_data(tag_t tag, int subtype, int gco_id, GCO_Data* gco_data, int* cur_id)
{
    switch (subtype) {
    case UF_draft_label_subtype: return get_pmi_label_data(tag, gco_id, gco_data, cur_id);
    case UF_draft_id_symbol_subtype: return get_pmi_symbol_data(tag, gco_id, gco_data, cur_id);
    case UF_draft_user_defined_subtype:
        return get_pmi_user_defined_data(tag, gco_id, gco_data, cur_id);
    // Two classes of annotation share this subtype, so the record's dim_type picks the reader. The
    // slot is therefore checked here already, before the reader checks it again.
    case UF_draft_gdt_subtype: {
        const GCO_Dimension2* record = slot_record(gco_data, gco_id);
        if (record == nullptr) return no_record("get_draft_aid_instance_data", gco_id);
        if (record->dim_type == DIM2_GDT) return get_pmi_fcf_data(tag, gco_id, gco_data, cur_id);
        if (record->dim_type == DIM2_DATUM_FEATURE)
            return get_pmi_datum_data(tag, gco_id, gco_data, cur_id);
        // A GD&T record of another dim_type has nothing to complete, which counts as success.
        return 0;
    }
    default:
        print_debug_message(
            "INFO : draft aid subtype %d, not supported in get_draft_aid_instance_data\n", subtype);
        return -1;
    }
}
