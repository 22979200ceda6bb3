// The two parts that lines, curves and conics share: a header part (the
// identifier and the element's display bytes) and a geometry part whose
// entry links back to it. Both are added to an element build
// (element_frame.h); the caller builds the geometry record itself.
#pragma once

#include <cstdint>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/writer_codes.h"

constexpr int CATIA_HEADER_ENTRY_UNITS = 6;   // two link words
constexpr int CATIA_GEOMETRY_ENTRY_UNITS = 7; // four link words

struct Catia_Header_Part {
    int type = CATIA_PART_CURVE;
    const Catia_Element_Ident* ident = nullptr; // null: a solid copy's bare header
    bool solid_copy = false;
    int thickness = 2;    // byte 14
    int display_type = 0; // byte 15 = type x 16
};

// The header part: its record (one identifier sub-record, or the bare head
// of a solid copy) and its 48-byte entry whose two link words (0x7A) lead to
// the entry of the geometry part that follows. The ordinary copy is built
// unshown while a solid is written; a solid copy takes colour byte 125 and
// no colour bit and joins the solide list. 0, 1 or 3.
int add_header_part_catia(Catia_Element_Build* build, const Catia_Header_Part& header);

// The header part of a copy of an element with an identifier: the identifier
// (none in a solid copy), the thickness setting and the display type (line or
// curve type) of the element's kind. 0, 1 or 3.
int add_element_header_catia(Catia_Element_Build* build, int type, const Catia_Element_Ident& ident,
                             bool solid_copy, int display_type);

// The entry of a geometry part whose record was made last: the type bytes,
// layer 0, the display bytes, twice 0x7A to the header entry, twice 0x7C to
// itself, and for a conic 0x18 to its support plane (then one zero word).
struct Catia_Geometry_Entry {
    int type = CATIA_PART_CURVE_GEOMETRY;
    int subtype = 0;
    bool solid_copy = false;
    int32_t header_entry = 0;
    int32_t support_plane = 0; // a conic's support plane entry; 0 for none
    Catia_Display_Bytes display = {0, 0};
};
int add_geometry_entry_catia(Catia_Element_Build* build, const Catia_Geometry_Entry& geometry);

// The display bytes of a geometry entry: shown and pickable, no colour
// (0x7F in a solid copy).
Catia_Display_Bytes geometry_display_bytes_catia(bool solid_copy);

// The list a part of the copy joins.
inline int element_list_row_catia(bool solid_copy)
{
    return solid_copy ? CATIA_LIST_SOLIDE : CATIA_LIST_SET;
}

// A link word: the code in the top byte above a 24-bit T5 address.
inline uint32_t link_word_catia(int code, int32_t address)
{
    return (static_cast<uint32_t>(code) << 24) | (static_cast<uint32_t>(address) & 0xFFFFFFu);
}

// One copy of an element of two parts: its header part (as
// add_element_header_catia), the geometry record that geometry_record() makes
// (null: no memory, 1), and the geometry entry of `geometry` linked to that
// header. 0 or the first failing status.
template <typename Geometry_Record>
int build_two_part_copy_catia(Catia_Element_Build* build, int header_type,
                              const Catia_Element_Ident& ident, int display_type, bool solid_copy,
                              Geometry_Record geometry_record, Catia_Geometry_Entry geometry)
{
    geometry.header_entry = part_entry_address_catia(*build);
    geometry.solid_copy = solid_copy;
    const int status =
        add_element_header_catia(build, header_type, ident, solid_copy, display_type);
    if (status != CATIA_OK) return status;
    if (geometry_record() == nullptr) return CATIA_RECORD_NO_MEMORY;
    return add_geometry_entry_catia(build, geometry);
}

// The copies an element of two parts has in the solid-writing mode: the
// ordinary copy unless the mode is 3, then the solid copy in modes 2 and 3.
// build_copy(solid_copy, trim) adds one copy's header and geometry parts; the
// pending view trim block (taken here, its ranges made big-endian) goes to
// the first copy alone. The first failing status, or 0.
template <typename Build_Copy>
int build_element_copies_catia(Build_Copy build_copy)
{
    std::vector<unsigned char> trim = take_view_trim_block_catia();
    int status = CATIA_OK;
    if (ordinary_copy_wanted_catia()) {
        status = build_copy(false, trim);
        trim.clear();
    }
    if (status == CATIA_OK && solid_copy_wanted_catia()) status = build_copy(true, trim);
    return status;
}

// The element numbers of the copies built so (their header records): the
// ordinary copy's to element[0], the solid copy's to element[1]; a copy not
// written leaves its slot as it was.
void copy_element_numbers_catia(const Catia_Element_Build& build, int32_t element[2]);

// The whole write of an element of two-part copies: the copies built by
// build_copy(build, solid_copy, trim) as build_element_copies_catia has them,
// appended when all were built, their numbers to element, the build freed.
// 0 or the first failing status.
template <typename Build_Copy>
int write_element_copies_catia(int32_t element[2], Build_Copy build_copy)
{
    Catia_Element_Build build;
    start_element_build_catia(&build);
    int status =
        build_element_copies_catia([&](bool solid_copy, const std::vector<unsigned char>& trim) {
            return build_copy(&build, solid_copy, trim);
        });
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    if (status == CATIA_OK) copy_element_numbers_catia(build, element);
    free_element_build_catia(&build);
    return status;
}
