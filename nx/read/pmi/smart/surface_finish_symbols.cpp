// The surface finish symbol of a smart model instance: its standard and code from the symbol's
// display string, and its standard as the class interface's surface finish builder gives it.
#include "nx/read/pmi/smart/product_definition_texts.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Names are compared exactly and in lower case, so a display string with "ISO" matches no row.
struct Named_Standard {
    const char* name;
    int standard;
};
constexpr Named_Standard NAMED_STANDARDS[] = {{"iso", PD_SURFACE_FINISH_ISO},
                                              {"ansi", PD_SURFACE_FINISH_ANSI},
                                              {"jis", PD_SURFACE_FINISH_JIS},
                                              {"din", PD_SURFACE_FINISH_DIN}};

// The standard named between the first ':' and the next '_', when there is one.
void read_named_standard(std::string_view s, int* standard)
{
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos) return;
    // The search starts after the colon, so an underscore before it is ignored. In
    // "a:iso_surfin_std" the name ends at the underscore that opens "_surfin_", which gives "iso".
    const size_t underscore = s.find('_', colon + 1);
    if (underscore == std::string_view::npos) return;
    const std::string name(s.substr(colon + 1, underscore - colon - 1));
    print_debug_message("INFO : Surface Finish Standard '%s'\n", name.c_str());
    // A name not in the table leaves *standard as the caller set it. A null standard is accepted,
    // and the name is then only printed.
    for (const Named_Standard& n : NAMED_STANDARDS)
        if (name == n.name && standard != nullptr) *standard = n.standard;
}

// The variant is the tens digit and the symbol the units digit: symbol 2 with variant 3 gives 32.
// The digits stay separable only while the symbol is below 10.
constexpr int finish_code(int symbol, int variant)
{
    return 10 * variant + symbol;
}
constexpr int BASIC_SYMBOL = 1;
constexpr int VARIANT_STANDARD = 1, VARIANT_ALL_AROUND = 2, VARIANT_BASIC = 3;

struct Plain_Code {
    const char* text;
    int code;
};
// These match the whole code string, not a part of it, and give 31, 21 and 11.
constexpr Plain_Code PLAIN_CODES[] = {{"basic", finish_code(BASIC_SYMBOL, VARIANT_BASIC)},
                                      {"all", finish_code(BASIC_SYMBOL, VARIANT_ALL_AROUND)},
                                      {"std", finish_code(BASIC_SYMBOL, VARIANT_STANDARD)}};
// Material removal required, then prohibited: the first found decides the symbol.
struct Removal_Symbol {
    const char* text;
    const char* with_ra;
    int symbol;
};
// Rows are tried in this order, so a code containing both "mrr" and "mrp" takes symbol 2.
constexpr Removal_Symbol REMOVAL_SYMBOLS[] = {{"mrr", "mrr_with_ra", 2}, {"mrp", "mrp_with_ra", 3}};

bool contains(std::string_view s, std::string_view part)
{
    return s.find(part) != std::string_view::npos;
}

// Plain codes are tried first as whole strings, then the removal symbols as substrings.
// "mrr_with_ra" gives 12, "mrp_all" gives 23, and a text that fits neither table gives -1.
int surface_finish_code(std::string_view code)
{
    for (const Plain_Code& p : PLAIN_CODES)
        if (code == p.text) return p.code;
    for (const Removal_Symbol& r : REMOVAL_SYMBOLS) {
        if (!contains(code, r.text)) continue;
        if (code == r.text || code == r.with_ra) return finish_code(r.symbol, VARIANT_STANDARD);
        // Tested before "basic", so a code that holds both words counts as all around.
        if (contains(code, "all")) return finish_code(r.symbol, VARIANT_ALL_AROUND);
        if (contains(code, "basic")) return finish_code(r.symbol, VARIANT_BASIC);
        // Once a removal symbol is found the search ends here, and the next row is not tried even
        // when the variant is unknown.
        return -1;
    }
    return -1;
}

// NX's surface finish standards (SurfaceFinishBuilder::Standards) as ours.
int standard_of_nx(int nx)
{
    switch (nx) {
    case NXA::SurfaceFinishBuilder::StandardsAnsi: return PD_SURFACE_FINISH_ANSI;
    // Both ISO values fold into one standard, as the two DIN values do below, so the edition
    // cannot be recovered from the result.
    case NXA::SurfaceFinishBuilder::StandardsIso:
    case NXA::SurfaceFinishBuilder::StandardsIso2002: return PD_SURFACE_FINISH_ISO;
    case NXA::SurfaceFinishBuilder::StandardsJis: return PD_SURFACE_FINISH_JIS;
    case NXA::SurfaceFinishBuilder::StandardsDin:
    case NXA::SurfaceFinishBuilder::StandardsDin2002: return PD_SURFACE_FINISH_DIN;
    default: return PD_SURFACE_FINISH_UNKNOWN;
    }
}

// Destroys the builder whenever the scope is left, also when reading from it throws. The object
// owns the pointer, so it must not be copied, or Destroy would run twice.
struct Builder_End {
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        if (builder != nullptr) builder->Destroy();
    }
};

} // namespace

// The result is the finish code, or -1 for a null string, a string without the marker or an
// unknown code. "a:din_surfin_mrr_all" sets the DIN standard and returns 22.
int parse_surface_finish_symbol(const char* symbol_display, int* standard)
{
    static constexpr std::string_view SURFIN = "_surfin_";
    if (symbol_display == nullptr) return -1;
    const std::string_view s(symbol_display);
    const size_t at = s.find(SURFIN);
    if (at == std::string_view::npos) return -1;
    // Runs before the code is decoded, so *standard may already be set when the function returns
    // -1 for an unknown code.
    read_named_standard(s, standard);
    const std::string code(s.substr(at + SURFIN.size()));
    print_debug_message("     : parsing roughness string '%s'\n", code.c_str());
    return surface_finish_code(code);
}

// The answer is 0 on each path, also after an exception. In that case the failure shows only in
// the printed message and *standard keeps the caller's value, so callers should preset it.
int get_pmi_surface_finish_standard(tag_t tag, int* standard)
{
    try {
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
        // Thrown so that a missing display part is reported by the handler below, with its tag and
        // code, like a failure inside NX.
        if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
        auto* symbol = dynamic_cast<NXA::SurfaceFinish*>(NXOpen::NXObjectManager::Get(tag));
        Builder_End end{part->PmiManager()->PmiAttributes()->CreateSurfaceFinishBuilder(symbol)};
        const int nx = static_cast<NXA::SurfaceFinishBuilder*>(end.builder)->Standard();
        if (standard != nullptr) *standard = standard_of_nx(nx);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'get_pmi_surface_finish_standard' for tag %d "
                    "Message : %s Code : %d\n",
                    static_cast<int>(tag), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Surface Finish Standard PMI Tag %d\n",
                    static_cast<int>(tag));
    }
    return 0;
}
