// Treats its input as a font map file and as a stroked font data file (with character codes
// drawn from the input), then strokes a note of the input's first bytes with the fonts that
// loaded: the map reader, the font data reader and the note frame meet hostile text here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/tessellation/tess_frames.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

constexpr size_t kMaxCodes = 24;
constexpr size_t kMaxNoteBytes = 96;
// The frame's font: the built-in letters and symbols, or a UTF-8 font.
constexpr int kFontIds[] = {FONT_ID_BUILTIN, FONT_ID_BUILTIN_SYMBOLS, FONT_ID_KOREAN,
                            FONT_ID_ENGLISH, FONT_ID_NONE};

// Codes from pairs of bytes of the input, with 'A' and the unfilled square, sorted and unique.
std::vector<int> codes_from(const uint8_t* data, size_t size)
{
    std::vector<int> codes = {'A', UNICODE_UNFILLED_SQUARE};
    for (size_t k = 0; k + 1 < size && codes.size() < kMaxCodes; k += 2)
        codes.push_back(data[k] | (data[k + 1] << 8));
    int n = static_cast<int>(codes.size());
    remove_duplicate_ints(codes.data(), &n);
    codes.resize(static_cast<size_t>(n));
    return codes;
}

void load_as_font_file(const char* path, const uint8_t* data, size_t size)
{
    stroke_fonts.font_files =
        static_cast<Stroke_Font_File*>(std::calloc(1, sizeof(Stroke_Font_File)));
    stroke_fonts.font_files[0] = {FONT_ID_ENGLISH, strdup(path)};
    stroke_fonts.nfont_files = 1;
    std::vector<int> codes = codes_from(data, size);
    Font_Char_Codes list = {FONT_ID_ENGLISH, static_cast<int>(codes.size()),
                            static_cast<int>(codes.size()), codes.data()};
    read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts);
    // The same file for the Korean font: the map's default may name it.
    list.font_id = FONT_ID_KOREAN;
    stroke_fonts.font_files[0].font_id = FONT_ID_KOREAN;
    read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts);
}

void stroke_note(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + (size < kMaxNoteBytes ? size : kMaxNoteBytes));
    text.push_back('\0');
    PMIAttrNote note{};
    note.head.char_height = 2.5f;
    note.head.width_factor = size > 0 ? 0.25f + data[0] % 8 * 0.25f : 1.0f;
    note.line_spacing = size > 1 ? data[1] % 5 * 0.5f : 0.0f;
    note.justification = size > 2 ? data[2] % 5 - 1 : 0;
    note.circle_frame = size > 3 ? data[3] & 1 : 0;
    note.note_text = text.data();
    PMITessNoteFrame_GCO frame(note);
    frame.setFontId(kFontIds[size % (sizeof kFontIds / sizeof kFontIds[0])]);
    Generic_Short_Buffer ends;
    Generic_Float_Buffer coords;
    frame.createPolylines(ends, coords);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("pmi_font", data, size);
    if (!file.ok) return 0;
    clear_stroke_font_tables();
    read_font_map_file(file.path, &stroke_fonts.map, &stroke_fonts.default_font_id);
    load_as_font_file(file.path, data, size);
    stroke_note(data, size);
    clear_stroke_font_tables();
    return 0;
}
