// The stand-in's reference parent texts, row by row through the reader's parent types: each
// role of each kind classified by a built-in pattern (no fallback, no user file), with and
// without the name of the feature that made the parent after it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "nx/read/features/parent_types.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/features/feature_references.h"

namespace {

using nx::Reference_Role;

// The code the history reader must see for each role.
const std::map<Reference_Role, int>& expected_codes()
{
    static const std::map<Reference_Role, int> codes = {
        {Reference_Role::target_body, TARGET_BODY},
        {Reference_Role::tool_body, TOOL_BODY},
        {Reference_Role::primitive_target, TARGET_BODY},
        {Reference_Role::trim_face, TRIM_FACE},
        {Reference_Role::tool_sheet, TOOL_BODY},
        {Reference_Role::blend_edge, BLEND_DEF_EDGE},
        {Reference_Role::chamfer_edge, CHAMFER_DEF_EDGE},
        {Reference_Role::form_face, FACE_REF},
        {Reference_Role::pierced_face, PIERCED_FACE},
        {Reference_Role::planar_placement, PLANAR_FACE},
        {Reference_Role::placement_face, PLACEMENT_FACE},
        {Reference_Role::end_face, TRIM_FACE},
        {Reference_Role::attachment_face, ATTACHMENT_FACE},
        // Scales and mirrors.
        {Reference_Role::mirror_plane, MIRROR_PLANE},
    };
    return codes;
}

class Stand_In_Parent_Texts : public ::testing::Test {
protected:
    void SetUp() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        // Only the built-in patterns decide.
        nx_reader_environment.no_extra_logic = true;
    }
    void TearDown() override { nx_reader_environment = Nx_Reader_Environment{}; }
};

TEST_F(Stand_In_Parent_Texts, EveryRowIsClassifiedAsItsRole)
{
    ASSERT_FALSE(nx::reference_texts().empty());
    // Sources of every kind the creators make, "TRIM_BODY" among them: a name after the text
    // must not turn a face into a trim's.
    const char* sources[] = {"", "BLOCK(1)", "TRIM_BODY(4)", "BLEND(7)", "SIMPLE HOLE(12)"};
    for (const nx::Reference_Text& row : nx::reference_texts()) {
        const auto code = expected_codes().find(row.role);
        ASSERT_NE(code, expected_codes().end()) << row.kind << " '" << row.text << "'";
        for (const char* source : sources) {
            const std::string text = std::string(row.text) + (row.names_source ? source : "");
            EXPECT_EQ(get_parent_type_from_string(text.c_str()), code->second)
                << row.kind << " '" << text << "'";
        }
    }
}

TEST_F(Stand_In_Parent_Texts, EachKindAndRoleHasOneRow)
{
    std::map<std::pair<std::string, Reference_Role>, int> rows;
    for (const nx::Reference_Text& row : nx::reference_texts()) ++rows[{row.kind, row.role}];
    for (const auto& [key, count] : rows) EXPECT_EQ(count, 1) << key.first;
    EXPECT_EQ(nx::reference_text("BLOCK", Reference_Role::tool_body), nullptr);
    ASSERT_NE(nx::reference_text("META", Reference_Role::tool_body), nullptr);
    EXPECT_STREQ(nx::reference_text("META", Reference_Role::tool_body)->text, "Tool Body");
}

} // namespace
