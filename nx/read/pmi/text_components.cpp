// The text strings of one text component of a PMI annotation, read through the class interface
// of NX Open: the display part's annotation manager makes the annotation's component data.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nx/read/pmi/annotation_walk.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

// The room a text component string has beyond its characters.
constexpr size_t TEXT_STRING_SPARE = 5;

// The component's texts that have a C text, in order, until an NXException.
std::vector<std::string> component_texts(tag_t tag, int k)
{
    std::vector<std::string> kept;
    try {
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
        auto* annotation =
            dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(tag));
        if (part == nullptr || annotation == nullptr) return kept;
        NXOpen::Annotations::ComponentData* data =
            part->Annotations()->CreateComponentData(annotation);
        if (data == nullptr) return kept;
        const std::vector<NXOpen::Annotations::TextComponent*> components =
            data->GetTextComponents();
        if (k < 0 || static_cast<size_t>(k) >= components.size() ||
            components[static_cast<size_t>(k)] == nullptr)
            return kept;
        for (const NXOpen::NXString& text : components[static_cast<size_t>(k)]->GetText())
            if (text.GetText() != nullptr) kept.emplace_back(text.GetText());
    } catch (const NXOpen::NXException& e) {
        print_error_message("NXException thrown in get_annotation_text_component_data for tag %d, "
                            "component index %d:\n%s",
                            static_cast<int>(tag), k, e.Message().c_str());
    }
    return kept;
}

} // namespace

int get_annotation_text_component_data(tag_t tag, int k, char*** strings)
{
    if (strings == nullptr) return 0;
    const std::vector<std::string> kept = component_texts(tag, k);
    if (kept.empty()) return 0;
    auto** out = static_cast<char**>(std::calloc(kept.size(), sizeof(char*)));
    if (out == nullptr) return 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        out[i] = static_cast<char*>(std::calloc(kept[i].size() + TEXT_STRING_SPARE, 1));
        if (out[i] == nullptr) {
            free_annotation_text_strings(&out, static_cast<int>(i));
            return 0;
        }
        std::memcpy(out[i], kept[i].data(), kept[i].size());
    }
    *strings = out;
    return static_cast<int>(kept.size());
}

void free_annotation_text_strings(char*** strings, int count)
{
    if (strings == nullptr || *strings == nullptr) return;
    for (int i = 0; i < count; ++i) std::free((*strings)[i]);
    std::free(*strings);
    *strings = nullptr;
}
