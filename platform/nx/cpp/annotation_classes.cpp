// The class interface's annotations: the PMI an annotation displays (which gives its class) and
// the text components of an annotation, taken from what the store keeps of it.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/annotation_store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace NXOpen {

const nx::Object* annotation_store::displayed_pmi(nx::Store& store, const nx::Object& annotation)
{
    return nx::pmi_displayed_by(store, annotation);
}

int annotation_store::displayed_pmi_kind(nx::Store& store, const nx::Object& annotation)
{
    const nx::Object* pmi = displayed_pmi(store, annotation);
    return pmi == nullptr ? NX_PMI_KIND_ANY : pmi->gdt.pmi.kind;
}

namespace Annotations {
namespace {

using Texts = std::vector<NXString>;

Texts present_texts(const std::vector<std::string>& lines)
{
    Texts texts;
    for (const std::string& line : lines) texts.emplace_back(line);
    return texts;
}

// The texts of each component, in the order of the annotation data walk's text items.
std::vector<Texts> component_texts(const nx::Object& o)
{
    std::vector<Texts> out;
    const nx::Drafting_Object& d = o.drafting;
    if (d.assorted) {
        for (const std::string& s : d.strings) out.push_back({NXString(s)});
        return out;
    }
    if (o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype) {
        for (const nx::Note_Text& t : o.texts) out.push_back(present_texts(t.lines));
        return out;
    }
    if (d.label.made) {
        out.push_back(present_texts(d.label.rows));
        return out;
    }
    if (o.type == UF_dimension_type) {
        // Without a user text the value text is NX's own: the component has no text for it.
        out.push_back({d.user_text.empty() ? NXString() : NXString(d.user_text)});
        if (!d.appended_text.empty()) out.push_back(present_texts(d.appended_text));
    }
    return out;
}

// What the session made for callers, dropped when a new session starts.
struct Made {
    unsigned generation = 0;
    std::vector<std::unique_ptr<ComponentData>> component_data;
};

Made& made()
{
    static Made m;
    if (m.generation != nx::session_generation()) {
        m.component_data.clear();
        m.generation = nx::session_generation();
    }
    return m;
}

} // namespace

std::vector<NXString> TextComponent::GetText() const
{
    nx::Call c("NXOpen::Annotations::TextComponent::GetText");
    frame::enter(c);
    c.out("count", static_cast<int>(texts_.size()));
    return texts_;
}

std::vector<TextComponent*> ComponentData::GetTextComponents() const
{
    nx::Call c("NXOpen::Annotations::ComponentData::GetTextComponents");
    frame::enter(c);
    std::vector<TextComponent*> out;
    for (const auto& t : texts_) out.push_back(t.get());
    c.out("count", static_cast<int>(out.size()));
    return out;
}

ComponentData* AnnotationManager::CreateComponentData(Annotation* annotation)
{
    nx::Call c("NXOpen::Annotations::AnnotationManager::CreateComponentData");
    c.in_tag("part", part_)
        .in_tag("annotation", annotation == nullptr ? NULL_TAG : annotation->Tag());
    frame::enter(c);
    if (annotation == nullptr) frame::check(c, NX_status_null_argument);
    int status = 0;
    const nx::Object* o = nx::alive(annotation->Tag(), &status);
    if (o == nullptr) frame::check(c, status);
    std::vector<std::unique_ptr<TextComponent>> texts;
    for (Texts& t : component_texts(*o)) texts.push_back(std::make_unique<TextComponent>(t));
    std::vector<std::unique_ptr<LineComponent>> lines;
    for (const auto& l : o->drafting.builder_bag.line_components)
        lines.push_back(
            std::make_unique<LineComponent>(Point3d{l[0], l[1], l[2]}, Point3d{l[3], l[4], l[5]}));
    Made& m = made();
    m.component_data.push_back(std::make_unique<ComponentData>(std::move(texts), std::move(lines)));
    c.finish(0);
    return m.component_data.back().get();
}

} // namespace Annotations
} // namespace NXOpen
