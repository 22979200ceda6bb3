// The fonts the session has installed, and adding them to a part's font table (a loaded part
// without one gets it when a font is first added to the work part's by NULL_TAG).
#include "platform/nx/core/call.h"
#include "platform/nx/core/font_tables.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

using namespace nx;

namespace {

// The fonts the writer's tables name, as NX spells them.
constexpr const char* installed_fonts[] = {
    "blockfont", "blockvar", "full_leroy", "full-leroy", "fastfont",  "slimfont",
    "futura",    "lubalins", "greek",      "helvet",     "iso_font",  "leroy",
    "kanji",     "chinesef", "chinese",    "qex_latin",  "cadds_font"};

bool installed(const std::string& name)
{
    return std::any_of(std::begin(installed_fonts), std::end(installed_fonts),
                       [&name](const char* f) { return name == f; });
}

bool refused(const std::string& name)
{
    return session()->refused_fonts.count(name) != 0;
}

// The alive font table the tag names; NULL_TAG names the work part's, made when it has none.
Object* font_table_of(tag_t tag, int* status)
{
    if (tag != NULL_TAG) return alive_of_type(tag, UF_font_table_type, status);
    Part* part = work_part(store());
    if (part == nullptr) {
        *status = NX_status_no_work_part;
        return nullptr;
    }
    Object* table = part_font_table(store(), *part);
    if (table == nullptr) *status = NX_status_tags_exhausted;
    return table;
}

} // namespace

int UF_UGFONT_add_font(tag_t font_table, const char* name, int* font)
{
    Call c("UF_UGFONT_add_font");
    c.in_tag("font_table", font_table).in_text("name", name);
    if (!c.proceed()) return c.status();
    if (font == nullptr || name == nullptr) return c.finish(NX_status_null_argument);
    *font = 0;
    int status = 0;
    Object* table = font_table_of(font_table, &status);
    if (table == nullptr) return c.finish(status);
    const std::string wanted = name;
    if (!installed(wanted) || refused(wanted)) return c.finish(NX_status_bad_value);
    auto at = std::find(table->fonts.begin(), table->fonts.end(), wanted);
    if (at == table->fonts.end()) {
        table->fonts.push_back(wanted);
        mark_modified(store(), *table);
        at = table->fonts.end() - 1;
    }
    *font = static_cast<int>(at - table->fonts.begin()) + 1;
    c.out("font", *font);
    return c.finish(0);
}

bool nx_font_installed(const char* name)
{
    return name != nullptr && installed(name);
}

void nx_refuse_font(const char* name)
{
    Session* s = session();
    if (s == nullptr) return;
    if (name == nullptr)
        s->refused_fonts.clear();
    else
        s->refused_fonts.insert(name);
}
