// The diagnostics of a cutting plane symbol that rendered nothing.
#include "nx/read/pmi/stroking/cutting_plane_symbol.h"

#include <iostream>
#include <string>
#include <vector>

#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Ends the builder whatever happens after it was made.
struct Builder_End {
    // Stays null when no builder was made. The destructor also runs while an exception unwinds
    // report_section, so the builder is ended before the handlers in get_cutting_plane_symbol are
    // reached.
    NXOpen::Builder* builder = nullptr;
    ~Builder_End()
    {
        // The builder is destroyed without a commit, so asking the section through it leaves the
        // section as it was.
        if (builder != nullptr) builder->Destroy();
    }
};

// The symbol of the lightweight section a section view shows: its text and size.
void report_section(const char* view_name)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) return;
    NXA::PmiLightweightSectionCollection* sections = part->PmiManager()->PmiLightweightSections();
    // The section is looked up by the name of its view, so this works only while the two share
    // that name.
    NXA::LightweightSection* section = sections->FindObject(view_name);
    Builder_End end{sections->CreateLightweightSectionBuilder(section)};
    // The cast needs no check, since the pointer was returned by CreateLightweightSectionBuilder
    // just above; Builder_End holds it only as the base class.
    auto* builder = static_cast<NXA::LightweightSectionBuilder*>(end.builder);
    print_debug_message("INFO :  Lightweight section '%s' clip shown = %d\n", view_name,
                        builder->ShowClip() ? 1 : 0);
    NXA::CuttingPlaneSymbolBuilder* symbol = builder->CuttingPlaneSymbol();
    const double size = symbol->Style()->LetteringStyle()->GeneralTextSize();
    const std::string text = symbol->CuttingPlaneSymbolText();
    print_debug_message("INFO :  cuttingPlane Text '%s'\n", text.c_str());
    print_debug_message("     :  cuttingPlane Text Size = %f\n", size);
}

// The view the symbol depends on: its name, tag and type; a section view's section.
void report_view_dependency(tag_t tag)
{
    int dependent = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // The view comes back as a name, not a tag. The name is used only once the dependency flag is
    // found non-zero.
    if (report_uf_failure("uc6409", uc6409(tag, &dependent, name)) != 0) return;
    if (dependent == 0) {
        print_debug_message("INFO : CuttingPlane Symbol %d is not view dependent\n",
                            static_cast<int>(tag));
        return;
    }
    tag_t view = NULL_TAG;
    // UF_VIEW_ask_type takes a tag, so the name has to be resolved first; a failure here is
    // reported and ends the view's part only, and the plane and views are still logged.
    if (report_uf_failure("UF_VIEW_ask_tag_of_view_name",
                          UF_VIEW_ask_tag_of_view_name(name, &view)) != 0)
        return;
    print_debug_message("INFO : CuttingPlane Symbol %d depends on view '%s' (tag %d)\n",
                        static_cast<int>(tag), name, static_cast<int>(view));
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) != 0) return;
    print_debug_message("INFO : View Type, Subtype = %d %d\n", type, subtype);
    // The name is handed on rather than the tag, because report_section searches by name.
    if (subtype == NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION) report_section(name);
}

// The annotation plane (none on a drawing sheet: tag 0) and its type as NX gives it.
void report_plane(NXA::Annotation* annotation)
{
    NXOpen::Xform* plane = annotation->AnnotationPlane();
    const tag_t p = plane != nullptr ? plane->Tag() : NULL_TAG;
    int type = 0, subtype = 0;
    // The null tag is not asked about, and a failed query puts both numbers back to 0, so the line
    // below is logged in every case and shows 0 0 when the type is unknown.
    if (p != NULL_TAG && UF_OBJ_ask_type_and_subtype(p, &type, &subtype) != 0) type = subtype = 0;
    print_debug_message("INFO : Plane Tag %d, Type %d %d\n", static_cast<int>(p), type, subtype);
}

void report_views(NXA::Annotation* annotation)
{
    const std::vector<NXOpen::View*> views = annotation->GetViews();
    print_debug_message("INFO : No of views for CuttingPlane Symbol = %d\n",
                        static_cast<int>(views.size()));
    for (size_t k = 0; k < views.size(); ++k)
        print_debug_message("INFO :   View %d, tag %d '%s'\n", static_cast<int>(k),
                            static_cast<int>(views[k]->Tag()), views[k]->Name().c_str());
}

} // namespace

// The view dependency comes first because it needs only the tag: it is logged even for an object
// that turns out to be no annotation. An exception in one report skips those after it.
int get_cutting_plane_symbol(tag_t tag)
{
    try {
        report_view_dependency(tag);
        // The cast gives null both for a tag without an object and for an object of another class,
        // so one test covers both.
        auto* annotation = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(tag));
        if (annotation == nullptr) {
            print_debug_message("INFO : CuttingPlane Symbol %d is no annotation\n",
                                static_cast<int>(tag));
            return 0;
        }
        report_plane(annotation);
        report_views(annotation);
    } catch (const NXOpen::NXException& e) {
        std::cout << "ERROR : Exception thrown in 'get_cutting_plane_symbol' for tag " << tag
                  << " Message : " << e.Message() << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thrown for CenterLine PMI Tag " << tag << std::endl;
    }
    // Also reached after a caught exception. The stroked aid reader ignores the value and goes by
    // the record's graphics count instead.
    return 0;
}
