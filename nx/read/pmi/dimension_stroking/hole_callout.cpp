// What the stroked dimension reader asks of a PMI dimension through the class interface: the
// hole callout it shows (found through the hole feature it is associated with) and whether it
// is a reference dimension; and the depth formulas a callout substitutes.
#include "nx/read/pmi/dimension_stroking/hole_callout.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Room in the formula table is made this many entries at a time.
constexpr int FORMULA_ROOM_STEP = 10;
// What a hole feature's name or type holds.
constexpr const char* HOLE_MARK = "HOLE";

// Only digits and points (or nothing): a plain number, no formula to keep.
bool plain_number(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        if ((*c < '0' || *c > '9') && *c != '.') return false;
    return true;
}

// Ends the builder whatever happens after it was made.
struct Dimension_Builder_End {
    NXA::PmiDimensionBuilder* builder = nullptr;
    ~Dimension_Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

// The work view and the dimension's text are asked for their statuses alone.
void ask_view_and_text(tag_t dimension)
{
    tag_t view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&view));
    int count = 0;
    char** text = nullptr;
    report_uf_failure("UF_DRF_ask_dimension_text",
                      UF_DRF_ask_dimension_text(dimension, view, &count, &text));
    if (text != nullptr) UF_free_string_array(count, text);
}

// The builder of a dimension of the four hole callout classes (radial for a hole, diameter or
// radius dimension, linear for a cylindrical one); null for any other object.
NXA::PmiDimensionBuilder* callout_builder(NXOpen::Part* part, NXOpen::TaggedObject* object,
                                          bool* radial)
{
    NXA::DimensionCollection* dimensions = part->Dimensions();
    *radial = true;
    if (auto* d = dynamic_cast<NXA::PmiHoleDimension*>(object))
        return dimensions->CreatePmiRadialDimensionBuilder(d);
    if (auto* d = dynamic_cast<NXA::PmiDiameterDimension*>(object))
        return dimensions->CreatePmiRadialDimensionBuilder(d);
    if (auto* d = dynamic_cast<NXA::PmiRadiusDimension*>(object))
        return dimensions->CreatePmiRadialDimensionBuilder(d);
    *radial = false;
    if (auto* d = dynamic_cast<NXA::PmiCylindricalDimension*>(object))
        return dimensions->CreatePmiLinearDimensionBuilder(d);
    return nullptr;
}

// Whether the feature is a hole: its name holds "HOLE", or else its type does.
bool is_hole_feature(tag_t feature)
{
    char* type = nullptr;
    char* name = nullptr;
    UF_MODL_ask_feat_type(feature, &type);
    UF_MODL_ask_feat_name(feature, &name);
    if (type != nullptr && name != nullptr)
        print_debug_message("INFO : Feature Type '%s', name '%s'\n", type, name);
    const bool hole = (name != nullptr && std::strstr(name, HOLE_MARK) != nullptr) ||
                      (type != nullptr && std::strstr(type, HOLE_MARK) != nullptr);
    UF_free(type);
    UF_free(name);
    return hole;
}

// The hole feature among the builder's associated objects: the last feature that is a hole,
// NULL_TAG for none.
tag_t find_hole_feature(NXA::PmiDimensionBuilder* builder)
{
    tag_t hole = NULL_TAG;
    const std::vector<NXA::SelectNXObject*> objects =
        builder->AssociatedObjects()->Nxobjects()->GetSelectObjectArray();
    for (size_t i = 0; i < objects.size(); ++i) {
        NXOpen::NXObject* object = objects[i] != nullptr ? objects[i]->Value() : nullptr;
        if (object == nullptr) continue; // deleted since it was selected
        const tag_t tag = object->Tag();
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
        print_debug_message("INFO : Obj %d, Tag %d, Type %d %d\n", static_cast<int>(i),
                            static_cast<int>(tag), type, subtype);
        if (type == UF_feature_type && is_hole_feature(tag)) hole = tag;
    }
    return hole;
}

// The callout of a dimension of the four classes, into *result when it is asked.
void read_callout(tag_t dimension, char*** lines, int* nlines, int* result)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) return;
    bool radial = false;
    Dimension_Builder_End end{
        callout_builder(part, NXOpen::NXObjectManager::Get(dimension), &radial)};
    NXA::PmiDimensionBuilder* builder = end.builder;
    if (builder == nullptr) return;
    const tag_t hole = find_hole_feature(builder);
    // NX is asked as it asks itself; the answer changes nothing here.
    if (radial && hole != NULL_TAG)
        static_cast<NXA::PmiRadialDimensionBuilder*>(builder)->IsHoleStyle();
    if (builder->Measurement()->Method() != NX_MEASUREMENT_METHOD_HOLE_CALLOUT) return;
    *result = get_hole_callout_text(builder->Style()->HoleCalloutSettings(), lines, nlines, hole);
}

} // namespace

int add_formula_values_to_array(const char* equation, double value, Formula_Table* table)
{
    if (nx_read_tracing()) print_info_message("DEBG : Begin add_formula_values_to_array\n");
    const char* equals = equation != nullptr ? std::strchr(equation, '=') : nullptr;
    if (table != nullptr && equals != nullptr && !plain_number(equals + 1)) {
        if (table->capacity == 0)
            table->capacity = FORMULA_ROOM_STEP;
        else if (table->count > table->capacity - 2)
            table->capacity += FORMULA_ROOM_STEP;
        table->texts.reserve(static_cast<size_t>(table->capacity));
        table->values.reserve(static_cast<size_t>(table->capacity));
        table->texts.emplace_back(equals + 1);
        table->values.push_back(value);
        table->count = static_cast<int>(table->texts.size());
    }
    if (nx_read_tracing()) print_info_message("DEBG : End add_formula_values_to_array [0]\n");
    return 0;
}

int get_pmi_hole_callout_data(tag_t dimension, GCO_Dimension2* /*dimension2*/, char*** lines,
                              int* nlines)
{
    if (lines == nullptr || nlines == nullptr) return 0;
    *lines = nullptr;
    *nlines = 0;
    int result = 0;
    try {
        ask_view_and_text(dimension);
        read_callout(dimension, lines, nlines, &result);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_pmi_hole_callout_data' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(dimension), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        const std::string what =
            "for Hole Callout PMI Tag " + std::to_string(static_cast<int>(dimension));
        report_unknown_exception(what.c_str());
    }
    return result;
}

int check_dim_reference_type(tag_t dimension, int* flag)
{
    if (flag == nullptr) return 0;
    try {
        auto* d = dynamic_cast<NXA::Dimension*>(NXOpen::NXObjectManager::Get(dimension));
        if (d == nullptr) return 0;
        *flag = d->ReferenceDimensionFlag() ? 1 : 0;
        if (d->ToleranceType() == NX_TOLERANCE_TYPE_REFERENCE) *flag = 1;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'check_dim_reference_type' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(dimension), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d\n",
                    static_cast<int>(dimension));
        std::fflush(stdout);
    }
    return 0;
}
