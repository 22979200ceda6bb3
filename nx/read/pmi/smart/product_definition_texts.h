// The texts of a smart model instance's product attributes, appended to its dimension2: the
// surface finish symbol's standard and code, the seven-line surface finish texts, the three-line
// locator designator text, a two-line text per attribute value, every other product definition
// kind's text builder, and the part's notice text attribute.
//
// Every builder appends texts (create_dim2_text, text_type 0) whose lines are one sub-text each:
// the line's bytes as signed 8-bit characters, height and width the part's "Draft Aid Text Size"
// (3.5 when NX cannot give it), line and character spacing 1.0. No line has fixed room: values,
// lines and standard names of any length are kept whole. A builder answers 0, or -1 for a null
// record or attribute and when memory runs out (an error, the read status set; the texts made
// before stay in the record, freed with it).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct UF_PD_product_attribute_s;

// Product definition kinds (the attribute record's type) the texts are built by.
constexpr int PD_KIND_ENTERPRISE_IDENTIFICATION = 5;
constexpr int PD_KIND_PART_IDENTIFICATION = 6;
constexpr int PD_KIND_MATERIAL_SPECIFICATION = 7;
constexpr int PD_KIND_PROCESS_SPECIFICATION = 8;
constexpr int PD_KIND_SURFACE_FINISH = 9;
constexpr int PD_KIND_GENERAL_NOTE = 10;
constexpr int PD_KIND_SPECIFIC_NOTE = 11;
constexpr int PD_KIND_BALLOON_NOTE = 12;
constexpr int PD_KIND_LOCATOR_DESIGNATOR = 13;
constexpr int PD_KIND_EXPORT_CONTROL = 15;
constexpr int PD_KIND_GOVERNMENT_SECURITY = 16;
constexpr int PD_KIND_COMPANY_PROPRIETARY = 17;

// The part's notice text attribute.
constexpr int PD_NOTICE_ATTR_CODE = 10000;
constexpr const char* PD_NOTICE_ATTR_NAME = "ATTR_COPYRIGHT_NOTICE_TEXT";

// Surface finish standards (the dimension2 appearance standard's numbering); -1 when not known.
constexpr int PD_SURFACE_FINISH_ISO = 0;
constexpr int PD_SURFACE_FINISH_JIS = 1;
constexpr int PD_SURFACE_FINISH_ANSI = 2;
constexpr int PD_SURFACE_FINISH_DIN = 4;
constexpr int PD_SURFACE_FINISH_UNKNOWN = -1;

// The surface finish code (10 x variant + symbol) of the text after "_surfin_", or -1 (at once,
// the standard untouched, without "_surfin_"); a standard named between the first ':' and the
// next '_' ("iso", "ansi", "jis", "din") is set into *standard.
int parse_surface_finish_symbol(const char* symbol_display, int* standard);
// The standard of a surface finish symbol through the class interface's SurfaceFinishBuilder
// (NX's 0 -> ANSI, 1 and 4 -> ISO, 2 -> JIS, 3 and 5 -> DIN, other -> -1); an exception leaves
// *standard unchanged, with its line on standard output. 0.
int get_pmi_surface_finish_standard(tag_t tag, int* standard);

// The seven-line surface finish text of one attribute for JIS, ANSI and any other standard: 0.
int add_jis_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute);
int add_ansi_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                         const UF_PD_product_attribute_s* attribute);
int add_iso_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute);
// The three-line locator designator text: 0.
int add_locator_designator_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute);
// The text of product definition kind t by its builder; *notice (null, or a text the caller
// frees with free()) is the notice the kinds 15, 16 and 17 give. 0.
int add_product_def_text_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute,
                                 int t, char** notice);
// A text per attribute value: its type name line and its "title: value" line. 0.
int add_attribute_values_to_dim2(GCO_Dimension2* record,
                                 const UF_PD_product_attribute_s* attribute);
// The part's notice text (attribute 10000 "ATTR_COPYRIGHT_NOTICE_TEXT" on slot gco_id): made, or
// the text appended after "\n\n". 0, or -1 for a missing or empty text, and when the notice
// cannot be kept (a row 10000 that holds no text, no memory: an error, the read status set).
int add_notice_text_attribute(GCO_Data* slots, int gco_id, const char* text);
