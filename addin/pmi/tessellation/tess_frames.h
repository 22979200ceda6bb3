// The exported tessellation frames: a note frame turns the text of one PMI note into 2D polylines
// in the note's plane (model units, the note origin at (0, 0)), glyph after glyph, from the
// loaded stroked fonts (stroke_fonts.h) or the built-in stroke font (glyph_tables.h). The records
// the frames read and the buffers they fill belong to the caller and must outlive the call. The
// field order of the records and classes, their 32-bit floats and the virtual slot order are part
// of the export.
//
// Output of createPolylines:
//   ends   (Generic_Short_Buffer): 0 first when the buffer is empty; then per polyline the running
//          number of points after it, so polyline i runs from point ends[i-1] to ends[i]. Values
//          are signed 16-bit: a glyph that would take the points past 32767 (or the entries past
//          65535) is not appended (error line); the buffers always hold whole polylines.
//   coords (Generic_Float_Buffer): x, y per point. Existing polylines are continued.
#pragma once

#include <cstdint>

class Generic_Short_Buffer;
class Generic_Float_Buffer;

// A sub-record of a note or generic record: copied deeply with the graphics, not read otherwise.
struct PMIAttrSubRecord {
    char* text;
    int32_t values[9];
    int32_t count3;
    int16_t* shorts3; // count3 entries
    int32_t count2;
    int16_t* shorts2; // count2 entries
    int32_t count1;
    int32_t* ints; // count1 x (the largest of shorts2) entries
};
static_assert(sizeof(PMIAttrSubRecord) == 88, "the exported sub-record is 88 bytes");

// The common head of both records.
struct PMIAttrHead {
    char* label;
    int32_t flag_a;
    int32_t reserved[3];
    int32_t flag_b;
    float plane_origin[3]; // placement origin in model space
    float x_point[3];      // origin + the note's x axis
    float y_point[3];      // origin + the note's y axis
    int32_t n_sub_records;
    PMIAttrSubRecord* sub_records;
    int32_t coords_per_point; // 2 for 2D polylines, 3 after placement in model space
    int32_t n_poly_index;
    int32_t n_prim_list;
    int16_t* prim_list;  // each tessellation appends its n_poly_index and PRIM_LIST_POLYLINES
    int16_t* poly_index; // polyline ends, laid out as the ends buffer above
    float* coord_list;   // coords_per_point floats per point
    int32_t note_kind;
    float char_height;  // model units
    float width_factor; // character width / character height
};

struct PMIAttrNote {
    PMIAttrHead head;
    float line_spacing;    // between lines, in character heights; 0 or less means 0.5
    int32_t justification; // NOTE_JUSTIFY_* or another value (centred)
    int32_t circle_frame;  // non-zero: the text sits in a circle of radius FRAME_RADIUS
    char* note_text;       // null: nothing to draw
};

struct PMIAttrEntry {
    char* name;
    char* value; // null: the entry is ignored
    int32_t flag;
};

struct PMIAttrGeneric {
    PMIAttrHead head;
    char* attr_name;
    char* attr_kind;
    int16_t kind_shorts[2];
    int32_t generic_type;
    PMIAttrEntry* attributes;
    int32_t n_attributes;
    int16_t attr_flags;
};

// Justifications of a note's layout.
constexpr int NOTE_JUSTIFY_TOP = -1; // below 0: from the top left of the frame
constexpr int NOTE_JUSTIFY_RIGHT = 1;
constexpr int NOTE_JUSTIFY_LEFT = 3;
// The value each tessellation appends to prim_list after its n_poly_index.
constexpr int PRIM_LIST_POLYLINES = 8;
// The run's source system code under which a top-justified note starts one line lower.
constexpr char NOTE_TOP_SOURCE_SYSTEM = 'i';

class PMITessFrame_GCO {
public:
    PMITessFrame_GCO();
    explicit PMITessFrame_GCO(const PMIAttrGeneric* attributes);
    PMITessFrame_GCO(const PMITessFrame_GCO& other);
    PMITessFrame_GCO& operator=(const PMITessFrame_GCO& other);
    virtual ~PMITessFrame_GCO();
    virtual int createPolylines(Generic_Short_Buffer& ends, Generic_Float_Buffer& coords) = 0;

    // -2 to -5 select the UTF-8 stroked fonts; 1 unless set.
    void setFontId(int id) { fontId = id; }
    int getFontId() const { return fontId; }

protected:
    // Each strokes one character at the layout cursor x (in character widths, advanced by the
    // routine) with character height a and width w, baseline offset y (character heights) and
    // scale s. 1 when a glyph was drawn (the unfilled square included); 0 when a blank only moved
    // the cursor; -1 when nothing could be drawn (reported).
    int _getPolylineForGcoChar(int gco_char, int font_id, float& x, float a, float w,
                               Generic_Short_Buffer& ends, Generic_Float_Buffer& coords, float y,
                               float s);
    int _getPolylineForSymbol2(int code, int font_id, float& x, float a, float w,
                               Generic_Short_Buffer& ends, Generic_Float_Buffer& coords, float y,
                               float s);
    // The one UTF-8 character at the start of the text.
    int _getPolylineForUTF8(const char* text, int font_id, float& x, float a, float w,
                            Generic_Short_Buffer& ends, Generic_Float_Buffer& coords, float y,
                            float s);

    const PMIAttrGeneric* attrs;
    int fontId;
};

class PMITessNoteFrame_GCO : public PMITessFrame_GCO {
public:
    explicit PMITessNoteFrame_GCO(const PMIAttrNote& note);
    PMITessNoteFrame_GCO(const PMIAttrNote& note, const PMIAttrGeneric* attributes);
    PMITessNoteFrame_GCO(const PMITessNoteFrame_GCO& other);
    PMITessNoteFrame_GCO& operator=(const PMITessNoteFrame_GCO& other);
    ~PMITessNoteFrame_GCO() override;
    // Strokes the note's text into the buffers. Always 1.
    int createPolylines(Generic_Short_Buffer& ends, Generic_Float_Buffer& coords) override;

private:
    struct Layout;
    void layoutLines(Layout* layout) const;
    void strokeMarkup(Layout* layout, Generic_Short_Buffer& ends, Generic_Float_Buffer& coords);
    int strokeMarkupItem(const unsigned char* p, Layout* layout, Generic_Short_Buffer& ends,
                         Generic_Float_Buffer& coords);

    const PMIAttrNote* note;
};
