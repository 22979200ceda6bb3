// A hole callout rebuilt as lines of text from the callout settings of a dimension's style, with
// what the hole feature adds: its through marker, thread size and depth formulas. Every text the
// part gives (line, thread size, value) is kept whole, however long.
#include "nx/read/pmi/dimension_stroking/hole_callout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;
using Settings = NXA::HoleCalloutSettingsBuilder;
using Hole_Builder = NXOpen::Features::HolePackageBuilder;

constexpr const char* THROUGH_MARKER = " THRU";
constexpr const char* NUMBER_EXPRESSION = "Number";
constexpr const char* TOLERANCE_MARK = " <$t>";

struct Type_Name {
    int type;
    const char* name;
};
// The names the debug lines give the settings' parameter and feature types.
constexpr Type_Name PARAMETER_NAMES[] = {
    {Settings::ParametertypeDiameter, "ParametertypeDiameter"},
    {Settings::ParametertypeDepth, "ParametertypeDepth"},
    {2, "ParametertypeCounterBoreDiameter"},
    {3, "ParametertypeCounterBoreDepth"},
    {4, "ParametertypeCounterSinkDiameter"},
    {5, "ParametertypeCounterSinkAngle"},
    {6, "ParametertypeTaperAngle"},
    {7, "ParametertypeAngle"},
    {8, "ParametertypeScrewSize"},
    {9, "ParametertypeFit"},
    {Settings::ParametertypeLineBreak, "ParametertypeLineBreak"},
    {Settings::ParametertypeThreadSize, "ParametertypeThreadSize"},
    {12, "ParametertypeThreadDepth"},
    {13, "ParametertypePatternFeatureCount"},
    {14, "ParametertypeAngle"},
    {15, "ParametertypeMinorDiameter"},
    {16, "ParametertypeMajorDiameter"},
    {17, "ParametertypeTapDrillDiameter"},
    {18, "ParametertypeCallout"},
    {19, "ParametertypeLength"},
    {20, "ParametertypeShaftSize"},
    {Settings::ParametertypeNone, "ParametertypeNone"},
};
constexpr Type_Name FEATURE_NAMES[] = {
    {Settings::FeaturetypeGeneralHole, "FeaturetypeGeneralHole"},
    {Settings::FeaturetypeDrillSizeHole, "FeaturetypeDrillSizeHole"},
    {Settings::FeaturetypeScrewClearanceHole, "FeaturetypeScrewClearanceHole"},
    {Settings::FeaturetypeThreadedHole, "FeaturetypeThreadedHole"},
    {Settings::FeaturetypeSymbolicThread, "FeaturetypeSymbolicThread"},
    {Settings::FeaturetypeNone, "FeaturetypeNone"},
};

// The type's name in the table, else its number.
template <size_t N>
std::string type_name(const Type_Name (&table)[N], int type)
{
    for (const Type_Name& t : table)
        if (t.type == type) return t.name;
    return std::to_string(type);
}

// The number printed in the format as a text of its own length.
std::string formatted(const char* format, double value)
{
    const int n = std::snprintf(nullptr, 0, format, value);
    if (n <= 0) return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(n));
    return text;
}

// A formula's value as a whole number, truncated toward zero and written in full (a value beyond
// the range of int is written as it is, never wrapped; -0 as 0).
std::string whole_number_text(double value)
{
    return formatted("%.0f", std::trunc(value) + 0.0);
}

// What the hole feature adds to its callout.
struct Hole_Extras {
    std::string through;     // THROUGH_MARKER for a hole through all, else empty
    std::string thread_size; // a threaded hole's, else empty
    Formula_Table formulas;
};

// The text the callout shows for one of its texts: a recorded formula's whole value, else itself.
std::string substituted(const std::string& text, const Formula_Table& table)
{
    const size_t n = std::min(
        {static_cast<size_t>(std::max(table.count, 0)), table.texts.size(), table.values.size()});
    for (size_t i = 0; i < n; ++i)
        if (table.texts[i] == text) return whole_number_text(table.values[i]);
    return text;
}

std::string text_of(const NXOpen::NXString& s)
{
    const char* text = s.GetUTF8Text();
    return text != nullptr ? text : std::string();
}

// Ends the builder whatever happens after it was made.
struct Hole_Builder_End {
    Hole_Builder* builder = nullptr;
    ~Hole_Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

// A depth expression's formula, when it is a number with an equation.
void record_formula(NXOpen::Expression* expression, Formula_Table* table)
{
    if (expression == nullptr || expression->Type() != NUMBER_EXPRESSION) return;
    const std::string equation = expression->Equation();
    if (equation.find('=') == std::string::npos) return;
    add_formula_values_to_array(equation.c_str(), expression->Value(), table);
}

void read_depth_limit(Hole_Builder* builder, Hole_Extras* extras)
{
    const int option = builder->HoleDepthLimitOption();
    print_debug_message("INFO : Hole Depth Limit Option = %d\n", option);
    if (option == NX_HOLE_DEPTH_LIMIT_THROUGH_ALL) extras->through = THROUGH_MARKER;
}

// The hole package's extras by its type. An object that is no hole package (another hole
// feature) adds none: the callout is still built from the settings.
void read_hole_extras(tag_t hole_feature, Hole_Extras* extras)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    auto* hole =
        dynamic_cast<NXOpen::Features::HolePackage*>(NXOpen::NXObjectManager::Get(hole_feature));
    if (part == nullptr || hole == nullptr) return;
    Hole_Builder_End end{part->Features()->CreateHolePackageBuilder(hole)};
    Hole_Builder* builder = end.builder;
    switch (builder->Type()) {
    case Hole_Builder::TypesGeneralHole: read_depth_limit(builder, extras); break;
    case Hole_Builder::TypesDrillSizeHole:
        record_formula(builder->DrillSizeHoleDepth(), &extras->formulas);
        read_depth_limit(builder, extras);
        break;
    case Hole_Builder::TypesThreadedHole:
        record_formula(builder->ThreadedHoleDepth(), &extras->formulas);
        record_formula(builder->ThreadDepth(), &extras->formulas);
        read_depth_limit(builder, extras);
        extras->thread_size = text_of(builder->ThreadSize());
        break;
    default: break;
    }
}

// The value piece of a displayed parameter. A threaded hole's thread size stands for every
// thread size parameter; a hole through all shows its through marker for its depth (it has no
// depth of its own to show); any other text is substituted.
std::string value_piece(int type, const std::string& value, const Hole_Extras& extras)
{
    if (type == Settings::ParametertypeThreadSize)
        return extras.thread_size.empty() ? value : extras.thread_size;
    if (type == Settings::ParametertypeDepth && !extras.through.empty()) return extras.through;
    return substituted(value, extras.formulas);
}

// The non-empty texts of a prefix or suffix list, substituted, onto the line.
void append_affixes(const std::vector<NXOpen::NXString>& affixes, const char* label,
                    const Hole_Extras& extras, std::string* line)
{
    for (size_t k = 0; k < affixes.size(); ++k) {
        const std::string text = text_of(affixes[k]);
        if (text.empty()) continue;
        print_debug_message(label, static_cast<int>(k), text.c_str());
        *line += substituted(text, extras.formulas);
    }
}

// A displayed parameter onto the line: prefixes, value piece, suffixes and upper tolerance.
void append_parameter(Settings* settings, Settings::Featuretype feature, int n,
                      const Hole_Extras& extras, int type, std::string* line)
{
    if (!settings->GetNthParameterDisplay(feature, n)) return;
    append_affixes(settings->GetNthParameterPrefix(feature, n), "INFO :     Prefix %d str '%s'\n",
                   extras, line);
    const std::string value = text_of(settings->GetNthParameterValue(feature, n));
    *line += value_piece(type, value, extras);
    print_debug_message("INFO :       ParamStr '%s'\n", value.c_str());
    append_affixes(settings->GetNthParameterSuffix(feature, n),
                   "INFO :         Suffix %d str '%s'\n", extras, line);
    NXA::StyleBuilder* style = settings->GetNthParameterStyle(feature, n);
    const double tolerance =
        style != nullptr ? style->DimensionStyle()->UpperToleranceMetric() : 0.0;
    if (tolerance > 0) *line += TOLERANCE_MARK + formatted("%g", tolerance);
}

// A line that holds something goes out and a new one starts.
void end_line(std::string* line, std::vector<std::string>* out)
{
    if (line->empty()) return;
    out->push_back(std::move(*line));
    line->clear();
}

// One feature type's parameters in order, a line break ending a line, the last line ended too.
void compose_feature(Settings* settings, Settings::Featuretype feature, const Hole_Extras& extras,
                     std::vector<std::string>* out)
{
    const std::vector<Settings::Parametertype> parameters = settings->GetListOfParameters(feature);
    const int count = static_cast<int>(parameters.size());
    std::string line;
    for (int n = 0; n < count; ++n) {
        const int type = parameters[static_cast<size_t>(n)];
        print_debug_message("INFO :   Parameter (%d of %d) Type '%s'\n", n, count,
                            type_name(PARAMETER_NAMES, type).c_str());
        if (type == Settings::ParametertypeLineBreak)
            end_line(&line, out);
        else
            append_parameter(settings, feature, n, extras, type, &line);
    }
    end_line(&line, out);
}

// The lines of every feature type of the settings, in order.
std::vector<std::string> compose_callout(Settings* settings, const Hole_Extras& extras)
{
    std::vector<std::string> out;
    if (settings == nullptr) return out;
    const std::vector<Settings::Featuretype> features = settings->GetListOfFeatures();
    const int count = static_cast<int>(features.size());
    for (int f = 0; f < count; ++f) {
        const Settings::Featuretype feature = features[static_cast<size_t>(f)];
        print_debug_message("INFO : Feature (%d of %d) Type '%s'\n", f, count,
                            type_name(FEATURE_NAMES, feature).c_str());
        compose_feature(settings, feature, extras, &out);
    }
    return out;
}

// The lines handed to the caller as C texts (malloc'd); false, nothing handed, when memory runs
// out.
bool hand_out(const std::vector<std::string>& kept, char*** lines, int* nlines)
{
    char** out = nullptr;
    if (!kept.empty()) {
        out = static_cast<char**>(std::calloc(kept.size(), sizeof(char*)));
        if (out == nullptr) return false;
        for (size_t i = 0; i < kept.size(); ++i) {
            out[i] = static_cast<char*>(std::malloc(kept[i].size() + 1));
            if (out[i] == nullptr) {
                free_hole_callout_lines(out, static_cast<int>(i));
                return false;
            }
            std::memcpy(out[i], kept[i].c_str(), kept[i].size() + 1);
        }
    }
    *lines = out;
    *nlines = static_cast<int>(kept.size());
    return true;
}

} // namespace

int get_hole_callout_text(NXOpen::Annotations::HoleCalloutSettingsBuilder* settings, char*** lines,
                          int* nlines, tag_t hole_feature)
{
    if (nx_read_tracing()) print_info_message("DEBG : Begin get_hole_callout_text\n");
    try {
        Hole_Extras extras;
        if (hole_feature != NULL_TAG) read_hole_extras(hole_feature, &extras);
        const std::vector<std::string> kept = compose_callout(settings, extras);
        if (lines != nullptr && nlines != nullptr) hand_out(kept, lines, nlines);
    } catch (const NXOpen::NXException& e) {
        std::printf(
            "ERROR : Exception thrown in 'get_hole_callout_text' : Message : %s Code : %d\n",
            e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
        try {
            e.AssertErrorCode(e.ErrorCode());
        } catch (...) {
            // The confirmation itself failing changes nothing: the exception is reported.
        }
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Hole Callout Text ");
        std::fflush(stdout);
    }
    if (nx_read_tracing()) print_info_message("DEBG : End get_hole_callout_text\n");
    return 0;
}

void free_hole_callout_lines(char** lines, int nlines)
{
    if (lines == nullptr) return;
    for (int i = 0; i < nlines; ++i) std::free(lines[i]);
    std::free(lines);
}
