// Small fixtures for the stroked-text tests: an installation folder of our own (KW_INST) with its
// stroked data folder, font files written from a few glyphs, clean font tables around each test,
// and a reader of what a call writes on the message channels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/scratch_dir.h"

namespace pmi_test {

// The font tables empty (no map path, no map, no fonts), the debug channel and the run's source
// system as they were, allocations unlimited: before and after each test.
class Clean_Fonts {
public:
    Clean_Fonts() { clean(); }
    ~Clean_Fonts()
    {
        clean();
        program_source_system = source_;
    }
    Clean_Fonts(const Clean_Fonts&) = delete;
    Clean_Fonts& operator=(const Clean_Fonts&) = delete;

private:
    static void clean()
    {
        gco_fail_allocations_after(-1);
        clear_stroke_font_tables();
        set_font_map_path(nullptr);
    }
    char source_ = program_source_system;
};

// A scratch installation folder named by KW_INST, with data/stroked_data/ in it.
class Install_Dir {
public:
    Install_Dir()
    {
        char name[] = "/tmp/quillon_pmi_XXXXXX";
        root_ = mkdtemp(name) != nullptr ? name : "";
        make_dir((root_ + "/data").c_str());
        make_dir(data_dir().c_str());
        setenv("KW_INST", root_.c_str(), 1);
    }
    ~Install_Dir()
    {
        unsetenv("KW_INST");
        remove_dir_tree(root_.c_str());
    }
    Install_Dir(const Install_Dir&) = delete;
    Install_Dir& operator=(const Install_Dir&) = delete;

    std::string data_dir() const { return root_ + "/data/stroked_data"; }
    // Writes the file into the stroked data folder; its path.
    std::string write(const std::string& name, const std::string& content) const
    {
        std::string path = data_dir() + "/" + name;
        quillon_test::write_file(path, content.c_str());
        return path;
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// A font file of the glyphs: "C<code>" then each stroke line as given.
inline std::string font_text(const std::vector<std::pair<int, std::vector<std::string>>>& glyphs)
{
    std::string text = std::to_string(glyphs.size()) + "\n";
    for (const auto& [code, strokes] : glyphs) {
        text += "C" + std::to_string(code) + "\n";
        for (const std::string& s : strokes) text += s + "\n";
    }
    return text;
}

// The tables' font file list holds one file for the font id.
inline void use_font_file(int font_id, const std::string& path)
{
    free_stroke_fonts(&stroke_fonts.font_files, &stroke_fonts.nfont_files, &stroke_fonts.fonts,
                      &stroke_fonts.nfonts);
    stroke_fonts.font_files =
        static_cast<Stroke_Font_File*>(std::calloc(1, sizeof(Stroke_Font_File)));
    stroke_fonts.font_files[0] = {font_id, strdup(path.c_str())};
    stroke_fonts.nfont_files = 1;
}

// Loads the glyphs of the codes from the file as the tables' font of that id. 0 or -1.
inline int load_font(int font_id, const std::string& path, std::vector<int> codes)
{
    Stroke_Font_File* before = stroke_fonts.font_files;
    int nbefore = stroke_fonts.nfont_files;
    Stroke_Font_File one = {font_id, strdup(path.c_str())};
    stroke_fonts.font_files = &one;
    stroke_fonts.nfont_files = 1;
    Font_Char_Codes list = {font_id, static_cast<int>(codes.size()), static_cast<int>(codes.size()),
                            codes.data()};
    int result = read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts);
    std::free(one.path);
    stroke_fonts.font_files = before;
    stroke_fonts.nfont_files = nbefore;
    return result;
}

// The entries of the ends buffer and the values of the coordinate buffer.
inline std::vector<int> ends_of(const Generic_Short_Buffer& b)
{
    std::vector<int> v;
    for (const Generic_Short_Buffer::Node* n = b.firstNode(); n != nullptr; n = n->next)
        v.push_back(n->value);
    return v;
}

inline std::vector<float> coords_of(const Generic_Float_Buffer& b)
{
    std::vector<float> v;
    float* all = b.toArray();
    if (all != nullptr) v.assign(all, all + b.getCount());
    std::free(all);
    return v;
}

// A sub-text whose string holds the UTF-8 bytes (font id -2), appended to the text.
inline GCO_Dim2_Subtext* add_utf8_subtext(Gco_char_block2* b, const std::string& bytes)
{
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {});
    int n = static_cast<int>(bytes.size() / 4 + 1);
    s->string->nchars = n;
    std::free(s->string->gco_chars);
    s->string->gco_chars = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
    std::memcpy(s->string->gco_chars, bytes.data(), bytes.size());
    s->params.font_id = DIM2_FONT_UTF8;
    return s;
}

// A value array of one value, as a dimension2's value lists hold them.
inline double* one_value(double v)
{
    auto* p = static_cast<double*>(std::malloc(sizeof(double)));
    *p = v;
    return p;
}

inline void set_font_name(GCO_Dim2_Subtext* s, const char* name)
{
    std::strncpy(s->params.font_name, name, DIM2_FONT_NAME_SIZE);
}

} // namespace pmi_test
