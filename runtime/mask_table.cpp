#include "runtime/mask_table.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

// Mask numbers of the table rows (the kinds of the readers' masks).
enum { CURVE_MASK = 5, SURFACE_MASK = 6, COMP_CRV_MASK = 31 };
enum { BIT_PLAIN = 1, BIT_BSPLINE = 2, BIT_NURBS = 4 };
enum { LAYERS = 1025, LAYERS_PER_ROW = 25 };

const char* const box_rule =
    "+-----------------------------------------------------------------------+\n";
const char* const close_rule =
    "+---------------+--------------------+----------------------------------+\n";

// The kind's name is part of the format (the XML form takes the option name
// from it); the state is the value.
void mask_row(const char* name, int state)
{
    print_option_row("| %-13s | %s                |                                  |\n", name,
                     state != 0 ? "ON " : "OFF");
}

// A bit set: one row per bit that is set, or one OFF row for an empty set.
void bit_rows(int state, const char* plain, const char* bspline, const char* nurbs)
{
    if (state == 0) {
        mask_row(plain, 0);
        return;
    }
    if (state & BIT_PLAIN) mask_row(plain, 1);
    if (state & BIT_BSPLINE) mask_row(bspline, 1);
    if (state & BIT_NURBS) mask_row(nurbs, 1);
}

struct Named_Mask {
    const char* name;
    int index;
};

const Named_Mask head_rows[] = {{"Point", 1}, {"Line", 2}, {"Arc", 3}, {"Conic", 4}};
const Named_Mask tail_rows[] = {
    {"Face", 7},       {"Solid", 8},       {"Csg", 9},        {"Axis", 10},  {"Brep", 11},
    {"Dpoint", 12},    {"Dline", 13},      {"Dcircle", 14},   {"Daxis", 15}, {"Dellipse", 16},
    {"Dparabola", 17}, {"Dhyperbola", 18}, {"Pipe", 19},      {"Draw", 20},  {"View", 21},
    {"Isol", 22},      {"Dcurve", 23},     {"Dimension", 24}, {"Dtext", 25}, {"Text", 26},
    {"Skin", 27},      {"CST", 28},        {"GPR", 29},       {"STR", 30},   {"COMP_CRV", 31},
    {"GROUP", 32},
};

// One row of 25 layers, built whole so that it stays one option row.
void layer_rows(const int* layer_mask)
{
    for (int first = 0; first < LAYERS; first += LAYERS_PER_ROW) {
        const int end = first + LAYERS_PER_ROW < LAYERS ? first + LAYERS_PER_ROW : LAYERS;
        char line[256];
        int at = snprintf(line, sizeof line, "| Layer %3d-%3d |", first, end);
        for (int layer = first; layer < end && at > 0 && at < (int)sizeof line - 16; ++layer) {
            const int k = layer - first;
            at += snprintf(line + at, sizeof line - at, "%c%d", k > 0 && k % 5 == 0 ? '.' : ' ',
                           layer_mask[layer]);
        }
        print_option_row("%s     |\n", line);
    }
}

} // namespace

void print_option_row(const char* format, ...)
{
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string row;
    for (const char* p = text; *p; ++p) {
        row += *p;
        if (*p == '%') row += '%';
    }
    print_option_message(row.c_str(), 0);
}

void print_mask_table(const int* entity_mask, const int* layer_mask, bool with_layers)
{
    print_option_message(
        "+-Mask-Entity---+-Mask-State---------+----------------------------------+\n");
    for (const Named_Mask& m : head_rows) mask_row(m.name, entity_mask[m.index]);
    bit_rows(entity_mask[CURVE_MASK], "Curve", "Bspline curve", "Nurbs curve");
    mask_row("Comp_crv", entity_mask[COMP_CRV_MASK]);
    bit_rows(entity_mask[SURFACE_MASK], "Surface", "Bspline surf", "Nurbs surface");
    for (const Named_Mask& m : tail_rows) mask_row(m.name, entity_mask[m.index]);
    if (with_layers && layer_mask != nullptr) layer_rows(layer_mask);
    print_option_message("%s", close_rule);
}

void open_option_table()
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) {
        print_system_information();
        print_option_message("\n");
        print_option_message("%s", box_rule);
        print_option_row(
            "|     Print of Selected and Default Options                             |\n");
        print_option_message("%s", box_rule);
        print_option_row(
            "| Option        | Value              | Description                      |\n");
        print_option_message("%s", close_rule);
        return;
    }
    if (!log.options_on || log.progress_file == nullptr) return;
    log.section = SECTION_OPTIONS;
    std::fputs("<kw_options Description=\"Print of Selected and Default Options\">\n",
               log.progress_file);
    print_system_information();
}

void close_option_table()
{
    Progress_Log& log = progress_log;
    if (!log.xml_mode) {
        print_option_message("%s\n", close_rule);
        return;
    }
    if (!log.options_on || log.progress_file == nullptr) return;
    std::fputs("</kw_options>\n", log.progress_file);
    std::fflush(log.progress_file);
    log.section = SECTION_NONE;
}
