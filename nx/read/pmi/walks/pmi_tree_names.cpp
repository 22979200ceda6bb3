// PMI tree names through the class interface: one table of instance classes, tried in order, gives
// each display instance's name; the dimension2 entities read from the instance take it.
#include "nx/read/pmi/walks/pmi_tree_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/tag_lists.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// A dimension2 of the block by the NX tag it was read from.
struct Pmi_Slot {
    tag_t source;
    // Index into the slots array, which the attribute calls take as the entity's id.
    int gco_id;
};

// he_id is later cast to the source tag, so a slot with a negative one is left out here.
bool is_pmi_slot(const GCO_Data& s)
{
    return s.header != nullptr && s.header->entity_type == GCO_DIMENSION2 && s.he_id >= 0;
}

// By source tag, then gco id: the slots of one instance are found by a binary search.
std::vector<Pmi_Slot> list_pmi_slots(const GCO_Data* slots, int count)
{
    std::vector<Pmi_Slot> list;
    for (int id = 0; slots != nullptr && id < count; ++id)
        if (is_pmi_slot(slots[id])) list.push_back({static_cast<tag_t>(slots[id].he_id), id});
    // Ids were pushed in ascending order, and the stable sort keeps that order among slots with
    // the same source tag.
    std::stable_sort(list.begin(), list.end(),
                     [](const Pmi_Slot& a, const Pmi_Slot& b) { return a.source < b.source; });
    return list;
}

// The walk's state: what it reads and where it names.
struct Walk {
    GCO_Data* slots;
    // Must be sorted before the walk, since excluded() hands it to a search that relies on the
    // order.
    std::vector<tag_t> excluded; // ascending
    // Ordered by source tag, as attach_name's equal_range needs.
    std::vector<Pmi_Slot> pmi_slots;
    NXOpen::Part* part = nullptr;
    // Set before each object is queried, so that the exception line names the object that was
    // being read.
    tag_t current = NULL_TAG; // the instance in hand, for the exception line
};

// --- The class table.

struct Name_Row;
using Class_Test = bool (*)(NXA::Annotation*);
using Namer = std::string (*)(const Walk&, NXA::Annotation*, const Name_Row&, int number);
// Which debug lines instance_name prints for a row: the class line alone, the class line followed
// by an unknown dimension line, or the unknown tag line in place of the class line.
enum class Row_Log { class_line, unknown_dimension, unknown_tag };
// One class test with the way to build its name. The namer is handed its own row, so one function
// can serve many stems.
struct Name_Row {
    Class_Test is;
    const char* what; // the class as the log line names it
    const char* stem; // the name before its number
    Namer name;
    Row_Log log = Row_Log::class_line;
};

// True when the annotation is at least one of the listed classes. dynamic_cast also accepts
// derived classes, so a row for a base class would catch its derived classes too if it stood above
// them.
template <typename... T>
bool is_any(NXA::Annotation* a)
{
    return ((dynamic_cast<T*>(a) != nullptr) || ...);
}

// The test of the last row: it accepts whatever the rows above passed over, so the search always
// ends in a name.
bool any_class(NXA::Annotation*)
{
    return true;
}

// "Note" with number 12 gives "Note (12)". without_number relies on this bracketed form.
std::string numbered(const std::string& stem, int number)
{
    return stem + " (" + std::to_string(number) + ")";
}

std::string plain_name(const Walk&, NXA::Annotation*, const Name_Row& row, int number)
{
    return numbered(row.stem, number);
}

// "Minor " or "Major " (or nothing) before the stem's own leading blank.
std::string angular_name(const Walk&, NXA::Annotation* a, const Name_Row& row, int number)
{
    // The stem " Angular Dimension" brings its own blank, so a minor angle numbered 3 becomes
    // "Minor Angular Dimension (3)". The prefixes end in a blank too, while an angle of neither
    // class gets the stem alone.
    const char* kind =
        is_any<NXA::MinorAngularDimension, NXA::PmiMinorAngularDimension>(a)   ? "Minor "
        : is_any<NXA::MajorAngularDimension, NXA::PmiMajorAngularDimension>(a) ? "Major "
                                                                               : "";
    return numbered(kind + std::string(row.stem), number);
}

// A null text is turned into an empty string, because building a std::string from a null pointer
// is undefined.
std::string label_text(const NXOpen::NXString& s)
{
    return s.GetText() != nullptr ? s.GetText() : "";
}

std::string datum_name(const Walk&, NXA::Annotation* a, const Name_Row& row, int number)
{
    // The static_cast holds because this namer stands only in the row whose test found a Datum.
    // Label "A" with number 7 gives "Datum Feature Symbol A (7)"; without a label the stem is
    // numbered alone.
    const std::string label = label_text(static_cast<NXA::Datum*>(a)->Label());
    return numbered(label.empty() ? row.stem : row.stem + (" " + label), number);
}

// Destroys the builder when the scope ends, also when a query on it throws, so a namer needs no
// clean-up of its own.
struct Builder_End {
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

// The label followed by the target's index, which only its builder gives.
std::string datum_target_name(const Walk& w, NXA::Annotation* a, const Name_Row& row, int number)
{
    auto* target = static_cast<NXA::DatumTarget*>(a);
    const std::string label = label_text(target->Label());
    // Without a label the index is not used, so no builder is made.
    if (label.empty()) return numbered(row.stem, number);
    Builder_End end{w.part->Annotations()->CreatePmiDatumTargetBuilder(target)};
    // The holder keeps the base Builder type, hence the cast back to the class that has Index().
    // Label "A", index 1 and number 4 give "Datum Target A1 (4)", with no blank between label and
    // index.
    const int index = static_cast<NXA::PmiDatumTargetBuilder*>(end.builder)->Index();
    return numbered(row.stem + (" " + label) + std::to_string(index), number);
}

// A region's kind, which only its builder gives.
std::string region_name(const Walk& w, NXA::Annotation* a, const Name_Row&, int number)
{
    // Indexed by the builder's type value, so the strings must stay in the order of the enum from
    // TypesRectangular to TypesArbitrary.
    static const char* const kinds[] = {"Rectangular Region", "Circular Region", "Annular Region",
                                        "Cylindrical Region", "Arbitrary Region"};
    Builder_End end{
        w.part->PmiManager()->PmiRegions()->CreateRegionBuilder(static_cast<NXA::Region*>(a))};
    const int type = static_cast<NXA::RegionBuilder*>(end.builder)->Type();
    // Keeps the index inside kinds: a type outside the range, such as one a later NX might add, is
    // named plain "Region" with its number.
    const bool known =
        type >= NXA::RegionBuilder::TypesRectangular && type <= NXA::RegionBuilder::TypesArbitrary;
    return numbered(known ? kinds[type] : "Region", number);
}

// Tried in order: a class derived from another comes before it.
const Name_Row NAME_ROWS[] = {
    {is_any<NXA::BaseHorizontalDimension>, "horizontal dimension", "Horizontal Dimension",
     plain_name},
    {is_any<NXA::BaseAngularDimension>, "angular dimension", " Angular Dimension", angular_name},
    {is_any<NXA::HoleDimension>, "hole dimension", "Hole Dimension", plain_name},
    {is_any<NXA::PerpendicularDimension>, "perpendicular dimension", "Perpendicular Dimension",
     plain_name},
    {is_any<NXA::ParallelDimension>, "parallel dimension", "Parallel Dimension", plain_name},
    {is_any<NXA::PmiPerpendicularDimension>, "linear dimension", "Linear Dimension", plain_name},
    {is_any<NXA::ArcLengthDimension>, "arc length dimension", "Arc Length Dimension", plain_name},
    {is_any<NXA::RadiusDimension>, "radius dimension", "Radius Dimension", plain_name},
    {is_any<NXA::DiameterDimension>, "diameter dimension", "Diameter Dimension", plain_name},
    {is_any<NXA::VerticalDimension>, "vertical dimension", "Vertical Dimension", plain_name},
    {is_any<NXA::ConcentricCircleDimension>, "concentric circle dimension",
     "Concentric Circle Dimension", plain_name},
    {is_any<NXA::FoldedRadiusDimension>, "folded radius dimension", "Folded Radius Dimension",
     plain_name},
    {is_any<NXA::BaseHoleDimension>, "hole dimension", "Hole Dimension", plain_name},
    {is_any<NXA::BasePerpendicularDimension>, "perpendicular dimension", "Perpendicular Dimension",
     plain_name},
    {is_any<NXA::BaseParallelDimension>, "parallel dimension", "Parallel Dimension", plain_name},
    {is_any<NXA::BaseArcLengthDimension>, "arc length dimension", "Arc Length Dimension",
     plain_name},
    {is_any<NXA::BaseRadiusDimension>, "radius dimension", "Radius Dimension", plain_name},
    {is_any<NXA::BaseDiameterDimension>, "diameter dimension", "Diameter Dimension", plain_name},
    {is_any<NXA::BaseVerticalDimension>, "vertical dimension", "Vertical Dimension", plain_name},
    {is_any<NXA::BaseConcentricCircleDimension>, "concentric circle dimension",
     "Concentric Circle Dimension", plain_name},
    {is_any<NXA::BaseFoldedRadiusDimension>, "folded radius dimension", "Folded Radius Dimension",
     plain_name},
    {is_any<NXA::Dimension>, "dimension", "Dimension", plain_name, Row_Log::unknown_dimension},
    {is_any<NXA::Datum>, "datum", "Datum Feature Symbol", datum_name},
    {is_any<NXA::SurfaceFinish>, "surface finish", "Surface Finish", plain_name},
    {is_any<NXA::PmiLineWeld>, "weld", "Weld", plain_name},
    {is_any<NXA::DatumTarget>, "datum target", "Datum Target", datum_target_name},
    {is_any<NXA::Fcf>, "FCF", "Feature Control Frame", plain_name},
    {is_any<NXA::DatumReference>, "datum reference", "Datum Reference", plain_name},
    {is_any<NXA::Label>, "label", "Label", plain_name},
    {is_any<NXA::Note, NXA::PmiNote>, "note", "Note", plain_name},
    {is_any<NXA::BalloonNote>, "balloon note", "Balloon Note", plain_name},
    {is_any<NXA::SpecificNote>, "specific note", "Specific Note", plain_name},
    {is_any<NXA::PmiUrlNote>, "url note", "Url Note", plain_name},
    {is_any<NXA::PmiUserDefined>, "user defined", "User Defined", plain_name},
    {is_any<NXA::CustomSymbol>, "custom symbol", "Custom Symbol", plain_name},
    {is_any<NXA::CompanyProprietaryInformation>, "company proprietary information",
     "Company Proprietary Information", plain_name},
    {is_any<NXA::GovernmentSecurityInformation>, "government security information",
     "Government Security Information", plain_name},
    {is_any<NXA::ExportControl>, "export control", "Export Control", plain_name},
    {is_any<NXA::CenterMark, NXA::BaseCenterMark>, "center mark", "Center Mark", plain_name},
    {is_any<NXA::PmiCenterline3d, NXA::BaseCenterline3d>, "centerline", "CenterLine", plain_name},
    {is_any<NXA::PmiCustomSymbol>, "custom symbol", "Custom Symbol", plain_name},
    {is_any<NXA::CoordinateNote>, "coordinate note", "Coordinate Note", plain_name},
    {is_any<NXA::CuttingPlaneSymbol>, "cutting plane symbol", "Cutting Plane Symbol", plain_name},
    {is_any<NXA::Region>, "region", "Region", region_name},
    {is_any<NXA::BoltCircleCenterline>, "bolt circle centerline", "Bolt Circle Centerline",
     plain_name},
    {any_class, "PMI annotation", "PMI Annotation", plain_name, Row_Log::unknown_tag},
};

// Takes the first row whose test accepts the annotation, logs it and builds the name. The number
// is that of the owning PMI object, so all display instances of one PMI carry the same number.
std::string instance_name(const Walk& w, NXA::Annotation* a, int number)
{
    const tag_t tag = a->Tag();
    for (const Name_Row& row : NAME_ROWS) {
        if (!row.is(a)) continue;
        if (row.log == Row_Log::unknown_tag)
            print_debug_message("Unknown tag (%d) seq (%d)\n", static_cast<int>(tag), number);
        else
            print_debug_message("This tag (%d) is a %s (%d)\n", static_cast<int>(tag), row.what,
                                number);
        if (row.log == Row_Log::unknown_dimension) print_debug_message("Unknown dim type\n");
        // Called after the class line is printed: if a namer's builder throws, the log already
        // shows which tag and class it was working on.
        const std::string name = row.name(w, a, row, number);
        print_debug_message(" => '%s'\n", name.c_str());
        return name;
    }
    // Not reached while the table ends in the any_class row; attach_name ignores an empty name in
    // any case.
    return {};
}

// --- Attaching a name.

// The name without its bracketed number ("(" through the first ")" after it).
std::string without_number(std::string name)
{
    // "Note (12)" has its bracket at 5 and the closing one at 8, so 4 characters go and "Note "
    // remains, with the blank before the bracket. A name lacking either bracket comes back
    // unchanged.
    const size_t open = name.find('(');
    if (open == std::string::npos) return name;
    const size_t close = name.find(')', open);
    if (close == std::string::npos) return name;
    return name.erase(open, close - open + 1);
}

// The TAG attribute made, or the name put before the one it held.
bool name_slot(const Walk& w, int id, const std::string& name)
{
    // 0 means the attribute was made. -2 is the one answer that leads on to joining with the TAG
    // already there; any other value is a failure.
    const int added = add_tag_attribute(w.slots, id, name.c_str());
    if (added != -2) return added == 0;
    // The duplicate belongs to this function and is freed on both ways out, in the second case
    // only after joined has taken its text.
    char* old = dup_tag_attribute(w.slots, id);
    int row = -1;
    if (old == nullptr || find_attribute(w.slots, id, GCO_ATTR_TAG_CODE, &row) != 0) {
        std::free(old);
        return false;
    }
    // Name "Note (12)" on a slot whose TAG was "X1" gives "Note (12) 'X1'", so the earlier text is
    // kept.
    const std::string joined = name + " '" + old + "'";
    std::free(old);
    // Points into joined, which must stay alive and unchanged until the call below is done.
    const char* value = joined.c_str();
    return set_text_attribute_values(w.slots, id, row, 1, &value) == 0;
}

// Gives the name to every slot read from this tag, as one instance may have produced several. A
// tag without slots is passed over silently, and one slot that fails does not keep the others from
// being named.
void attach_name(const Walk& w, tag_t source, const std::string& name)
{
    if (name.empty()) return;
    // Only source is compared, the same key list_pmi_slots sorted by, so the 0 given as gco_id has
    // no effect on the range.
    auto [first, last] =
        std::equal_range(w.pmi_slots.begin(), w.pmi_slots.end(), Pmi_Slot{source, 0},
                         [](const Pmi_Slot& a, const Pmi_Slot& b) { return a.source < b.source; });
    for (auto it = first; it != last; ++it) {
        if (name_slot(w, it->gco_id, name)) continue;
        print_error_message("ERROR : PMI tree name '%s' not kept on gco id %d\n", name.c_str(),
                            it->gco_id);
        // The walk goes on after a name is lost; the run status is what records it.
        run_status.read_status = RUN_STATUS_FAILED;
    }
}

bool excluded(const Walk& w, tag_t tag)
{
    return tag_in_sorted_list(tag, w.excluded.data(), static_cast<int>(w.excluded.size())) != 0;
}

// --- The walk.

void name_pmi_instances(Walk& w)
{
    const bool blank = addin_options.view.blank_pmi_numbers != 0;
    for (NXA::Pmi* pmi : *w.part->PmiManager()->Pmis()) {
        // Covers the two queries on the PMI object itself; inside the loop current moves on to the
        // instance.
        w.current = pmi->Tag();
        const int number = pmi->Number();
        for (NXA::Annotation* a : pmi->GetDisplayInstances()) {
            w.current = a->Tag();
            // Tested before the name is built, so an excluded instance costs no class tests and no
            // builder.
            if (excluded(w, w.current)) continue;
            const std::string name = instance_name(w, a, number);
            // The number is removed only now, so instance_name's debug line still shows the full
            // name with blank_pmi_numbers set.
            attach_name(w, w.current, blank ? without_number(name) : name);
        }
    }
}

// Table sections are reached through the annotation manager, not the PMI list, and take one fixed
// name. They have no number, so blank_pmi_numbers plays no part here.
void name_table_sections(Walk& w)
{
    static const std::string TABULAR_NOTE = "Tabular Note";
    for (NXA::TableSection* section : *w.part->Annotations()->TableSections()) {
        w.current = section->Tag();
        if (excluded(w, w.current)) continue;
        print_debug_message("This tag (%d) is a Tabular Note\n", static_cast<int>(w.current));
        print_debug_message(" => '%s'\n", TABULAR_NOTE.c_str());
        attach_name(w, w.current, TABULAR_NOTE);
    }
}

void walk_part(Walk& w)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    // Stored in the walk because the namers that need a builder reach their managers through it;
    // it must be set before the two naming steps.
    w.part = session->Parts()->Display();
    if (w.part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    // Set only once a display part is known, so the throw above leaves no mark behind.
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    name_pmi_instances(w);
    name_table_sections(w);
    // Takes back what making builders may have changed in the part. The names are unaffected,
    // since they were written to the slots and not to the NX part.
    session->UndoLastNVisibleMarks(1);
}

// Copies the caller's list, which may be in any order, and sorts it for excluded(). A null pointer
// or a count of 0 or less gives an empty list, so nothing is excluded.
std::vector<tag_t> sorted_tags(const int* tags, int count)
{
    std::vector<tag_t> list;
    if (tags != nullptr && count > 0)
        for (int i = 0; i < count; ++i) list.push_back(static_cast<tag_t>(tags[i]));
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

int read_pmi_tree_names(GCO_Data* slots, int count, const int* excluded, int num_excluded)
{
    // part and current keep their null defaults. The slots are listed first because without a
    // dimension2 there is nothing to name and NX need not be asked at all.
    Walk w{slots, {}, list_pmi_slots(slots, count)};
    if (w.pmi_slots.empty()) {
        print_debug_message("INFO : No PMI tree names read, no PMI \n");
        return 0;
    }
    w.excluded = sorted_tags(excluded, num_excluded);
    try {
        walk_part(w);
    } catch (const NXOpen::NXException& e) {
        // The tag is that of the last object taken in hand; it is NULL_TAG, printed as 0, when the
        // walk ended before reaching one, as without a display part.
        std::printf("ERROR : Exception thrown in PMI Tag (tree name) for tag %d Message : %s Code "
                    ": %d\n",
                    static_cast<int>(w.current), e.Message().c_str(), e.ErrorCode());
        // The function still returns 0 after an exception, so a caller learns of the failure from
        // run_status and not from the result.
        run_status.read_status = RUN_STATUS_FAILED;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for (tree name) PMI Tag %d\n",
                    static_cast<int>(w.current));
        run_status.read_status = RUN_STATUS_FAILED;
    }
    return 0;
}

// Hands the objects listed as unread on as the excluded ones, so their instances get no name.
int get_pmi_instance_names(GCO_Data* slots, int count, const int* unread, int num_unread)
{
    return read_pmi_tree_names(slots, count, unread, num_unread);
}
