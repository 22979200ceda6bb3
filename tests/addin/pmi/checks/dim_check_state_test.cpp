// The consistency check's state, its text parameter table and its report writer.
#include "addin/pmi/checks/dim_check_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Progress_Capture;

// The count goes up whether the debug channel is off or on; the channel decides just whether the
// line is written. Starting at 2 shows that a report adds to the caller's count and does not set
// it: 2 becomes 3 in silence, then 4 with the line.
TEST(CheckReports, AReportIsOneDebugLineAndOneCount)
{
    Progress_Capture capture;
    int count = 2;
    EXPECT_EQ(capture.written([&] { report_dim2_error("GCO_ID=7, dim2->ngraphics < 0", &count); }),
              ""); // the debug channel is off
    EXPECT_EQ(count, 3);
    progress_log.debug_on = 1;
    // The percent sign must come out as it went in, so the message has to be written as plain text
    // and not used as a format.
    EXPECT_EQ(capture.written([&] { report_dim2_error("GCO_ID=   , 100% off", &count); }),
              "<ERR-DIM2> : GCO_ID=   , 100% off\n");
    EXPECT_EQ(count, 4);
}

TEST(CheckState, ResetGivesZerosAndNoRoles)
{
    Dim_Check_State state;
    // The pattern makes a field that the reset forgets stand out, since it reads as neither 0 nor
    // -1.
    std::memset(&state, 0x55, sizeof state);
    // The reset releases the list, so this pointer has to be null or a real list beforehand; the
    // pattern would be taken for an address to release.
    state.framed_texts = nullptr;
    reset_dim_check_state(&state);
    // A role is the index of a text, and 0 is a valid index, so an unset role has to be -1.
    for (int role : {state.value_text, state.simple_text, state.prefix_text, state.suffix_text,
                     state.tol_text, state.above_text, state.below_text})
        EXPECT_EQ(role, -1);
    EXPECT_EQ(state.true_dim, 0);
    EXPECT_EQ(state.base_angle, 0.0);
    EXPECT_EQ(state.nframed, 0);
    // Entry k holds 2k, so the ninth entry, at index 8, must read 16.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(add_framed_text(&state, k * 2), 0);
    EXPECT_EQ(state.nframed, 9);
    EXPECT_EQ(state.framed_texts[8], 16);
    reset_dim_check_state(&state); // releases the list
    EXPECT_EQ(state.framed_texts, nullptr);
    // With 0 allocations allowed the next one fails. The count must then stay at 0, or it would
    // cover an entry that was never stored.
    gco_fail_allocations_after(0);
    EXPECT_EQ(add_framed_text(&state, 1), -1);
    // -1 ends the forced failures; left on, they would reach later allocations too.
    gco_fail_allocations_after(-1);
    EXPECT_EQ(state.nframed, 0);
}

TEST(TextParams, AnEntryStartsWithSubtextsAndBlankCharacters)
{
    Dim2_Text_Param table[2];
    // Both entries get the pattern but just entry 1 is set up, so the copy of entry 0 can prove
    // that nothing outside the given index is written.
    std::memset(table, 0x55, sizeof table);
    Dim2_Text_Param before = table[0];
    init_text_param(table, 1);
    const Dim2_Text_Param& p = table[1];
    EXPECT_EQ(p.is_stxt, 1);
    // Unset character fields are blanks and not zero bytes, so the dump can print them between
    // quotes.
    for (char c : {p.tol_show, p.justification, p.vjustification, p.horiz_just, p.proportional,
                   p.mirror, p.direction})
        EXPECT_EQ(c, ' ');
    EXPECT_EQ(p.height, 0.0);
    EXPECT_EQ(p.origin[2], 0.0);
    EXPECT_EQ(p.tot_chars_actual, 0);
    EXPECT_EQ(p.tol_type, 0);
    EXPECT_EQ(std::memcmp(&table[0], &before, sizeof before), 0);
}

TEST(TextParams, TheDumpListsEveryFieldRightAligned)
{
    Progress_Capture capture;
    progress_log.debug_on = 1;
    Dim2_Text_Param table[1];
    init_text_param(table, 0);
    // Set as the number 1, this field is expected in the dump as the digit '1' in quotes.
    table[0].tol_val = 1;
    table[0].tol_show = 'y';
    table[0].tol_type = 2;
    table[0].height = 3.5;
    table[0].origin[0] = 1;
    table[0].justification = 'c';
    table[0].tot_chars = 4;
    // The whole text is compared, so a field that is added, renamed or moved in the dump needs a
    // change here. Fields not set above show their starting values.
    EXPECT_EQ(capture.written([&] { print_text_params(12, table, 1); }),
              "INFO : Text param for gco id 12\n"
              "     : Tolerance info\n"
              "     :             tol_val = '1'\n"
              "     :            tol_show = 'y'\n"
              "     :            tol_type = 2\n"
              "     : Text[0]\n"
              "     :             is_stxt = 1\n"
              "     :            err_stxt = 0\n"
              "     :          stxt_frame = 0\n"
              "     :      characteristic = 0\n"
              "     :              colour = 0\n"
              "     :           tot_chars = 4\n"
              "     :    tot_chars_actual = 0\n"
              "     :             nl_char = 0\n"
              "     :              height = 3.500000\n"
              "     :               width = 0.000000\n"
              "     :        line_spacing = 0.000000\n"
              "     :  inter_char_spacing = 0.000000\n"
              "     :            err_text = 0\n"
              "     :       justification = 'c'\n"
              "     :      vjustification = ' '\n"
              "     :          horiz_just = ' '\n"
              "     :        proportional = ' '\n"
              "     :              mirror = ' '\n"
              "     :           direction = ' '\n"
              "     :          base_angle = 0.000000\n"
              "     :              origin = 1.000000, 0.000000, 0.000000\n"
              "     :          text_frame = 0\n");
    // With no entries the heading stands alone: the tolerance lines come from the table as well
    // and are left out with it.
    EXPECT_EQ(capture.written([&] { print_text_params(3, table, 0); }),
              "INFO : Text param for gco id 3\n");
}

TEST(TextParams, EmptySubtextListsAreDropped)
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* empty = add_block(d, 0, 0, 0);
    // The list exists although no sub-text was added to the text, which is the case that must be
    // dropped.
    empty->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(2, sizeof(GCO_Dim2_Subtext*)));
    Gco_char_block2* full = add_block(d, 0, 0, 0);
    add_subtext(full, {'A'});
    add_block(d, 0, 0, 0); // already without a list
    // One of the three texts qualifies: the second holds a sub-text and the third has no list. The
    // repeat below gives 0 because nothing is left to drop.
    EXPECT_EQ(clear_empty_stxt_lists(d), 1);
    EXPECT_EQ(empty->stxt, nullptr);
    EXPECT_NE(full->stxt, nullptr);
    EXPECT_EQ(clear_empty_stxt_lists(d), 0);
    free_dimension2(&d);
}
