// The literal form of annotation texts: symbols as "\X2\" runs that adjacent symbols share,
// structure as two-character marks, the codes the literal ignores, its narrower letter rows and
// the codes kept whole with their warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/read/pmi/annotation_text.h"
#include "runtime/messages.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Runs annotation text lines through text_to_literal and compares the literal and the messages
// written on the way. The literal() helper serves the table of single codes and the multi-line
// cases, while argument edge cases call the function directly. The last test drives
// add_literal_char alone, appending symbol codes and plain characters to one growing string.
class Text_Literal : public Reader_Filter_Test {
protected:
    std::string literal(std::vector<std::string> lines, std::string* log = nullptr)
    {
        // The pointers lead into the strings of lines, so the loop must take each string by
        // reference; a copy would leave them dangling before the call.
        std::vector<char*> pointers;
        for (std::string& l : lines) pointers.push_back(l.data());
        char key[] = "KEY";
        char* keys[] = {key};
        char* out = nullptr;
        const std::string written = messages([&] {
            EXPECT_EQ(text_to_literal(pointers.data(), static_cast<int>(pointers.size()), keys, 0,
                                      1, &out),
                      0);
        });
        if (log != nullptr) *log = written;
        // The placeholder keeps a null result distinct from an empty literal. The text is copied
        // before the buffer, which the caller owns, is released with std::free.
        std::string text = out != nullptr ? out : "<null>";
        std::free(out);
        return text;
    }
};

// The message is looked for as part of the log; an empty one means that the log is not checked for
// that row.
struct Literal_Case {
    const char* line;
    const char* literal;
    const char* message;
};

TEST_F(Text_Literal, CodesBecomeRunsAndMarks)
{
    // What a code gives can depend on its surroundings. In "<$s>A<$t>" the A closes the first run,
    // so the second symbol opens its own. <+> is "|" in plain text and "\w" after <&60>, but after
    // <&70> the first is "\w" and the second "\n". The byte 0xB0 is 176, a code with a symbol row,
    // and becomes 24BA, while 0xC2 0xB1 passes through unchanged.
    const Literal_Case cases[] = {
        {"<$s><$t>", "\\X2\\00B000B1\\X0\\", ""},
        {"<$x>", "$", "Warning - Unknown control character <$x> found in Text"},
        {"<$s>A<$t>", "\\X2\\00B0\\X0\\A\\X2\\00B1\\X0\\", ""},
        {"$s$t", "\\X2\\00B000B1\\X0\\", ""},
        {"<#b><#h>", "\\X2\\23342194\\X0\\", ""},
        {"<#B>", "#", "Warning - Unknown control character <#B> found in Text"},
        {"<&E><&F><&S><&T>", "\\X2\\24BA24BB\\X0\\\xAD\\X2\\24C9\\X0\\", ""},
        {"<&A>", "&", "Warning - Unknown control character <&A> found in Text"},
        {"<&5><&15>", "\\X2\\23122330\\X0\\", ""},
        {"<&99>", "&", "Warning - Unknown control character <&99> found in Text"},
        {"<&70><+>A<+>B<&80>C<&90>", "A\\wB\\nC", ""},
        {"<&60><+>A<+>B<&90>", "\\wA\\wB", ""},
        {"a<+>b", "a|b", ""},
        {"<A>x<C2>y<D2>z<F3>1<G2>2<I5>3<N>4<U>5<Z2>6", "xyz123456", ""},
        {"<H>2<H>", "\\u2\\n\\u", ""},
        {"<L>2<L>", "\\u\\n2\\u", ""},
        {"<T1!2>x", "\\u1\\n2\\ux", ""},
        {"<R1!2>", "\\v1\\n2\\v", "Warning - Fraction via <R> or <Q> or <V> "},
        {"<%SYM>", "%SYM", "Warning - UD symbol %SYM unsupported "},
        {"<!FCF,1>", "<!FCF,1>", "Warning - Unknown control character <!> found in Text"},
        {"<B2.4>", "  ", "Warning - Non integer in <B> Text"},
        {"<E><O>", "\\X2\\24C12300\\X0\\", ""},
        {"<(>1<)>", "(1)", ""},
        {"<XYZ", "<XYZ", "Error - Mismatched <> in text string"},
        {"$$$<$z", "$<$z", ""},
        {"\xC2\xB1", "\xC2\xB1", ""}, // bytes stay bytes
        {"\xB0", "\\X2\\24BA\\X0\\", ""},
        {"<&14>", "\xA5", "INFO : Adding gco_char"},
    };
    for (const Literal_Case& c : cases) {
        std::string log;
        EXPECT_EQ(literal({c.line}, &log), c.literal) << c.line;
        if (*c.message != '\0') {
            EXPECT_TRUE(has(log, c.message)) << c.line << "\n" << log;
        }
    }
}

TEST_F(Text_Literal, LinesArePartedByALineBreakAndTracedWithTheirKey)
{
    std::string log;
    // The empty third line still counts: it adds no text but keeps its break, hence the two breaks
    // in a row before C.
    EXPECT_EQ(literal({"A", "B<$s>", "", "C"}, &log), "A\\nB\\X2\\00B0\\X0\\\\n\\nC");
    EXPECT_TRUE(has(log, "INFO : >>> Processing 0 of 1 texts")) << log;
    EXPECT_TRUE(has(log, "INFO :     Current key = 'KEY'")) << log;
    EXPECT_TRUE(has(log, "INFO : Literal = 'A\\nB")) << log;
    // No lines, null lines, keys, a null out, a negative count.
    char* out = nullptr;
    char* lines[] = {nullptr};
    // A null line reads as an empty one, and null keys are accepted even with a text index of 5
    // out of 1.
    ASSERT_EQ(text_to_literal(lines, 1, nullptr, 5, 1, &out), 0);
    EXPECT_STREQ(out, "");
    std::free(out);
    // No lines at all still gives an allocated empty string, which the caller must free.
    EXPECT_EQ(text_to_literal(nullptr, 0, nullptr, 0, 0, &out), 0);
    EXPECT_STREQ(out, "");
    std::free(out);
    EXPECT_EQ(text_to_literal(lines, -1, nullptr, 0, 0, &out), -1);
    // out still held the address freed just above, so null here shows that the refused call resets
    // it.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(text_to_literal(lines, 1, nullptr, 0, 0, nullptr), -1);
    // A text longer than any fixed buffer is kept whole.
    const std::string long_line(5000, 'q');
    EXPECT_EQ(literal({long_line}), long_line);
}

TEST_F(Text_Literal, AddLiteralCharJoinsAdjacentRuns)
{
    std::string l;
    add_literal_char(&l, 130);
    // -124 + 256 = 132, whose digits are 00B1. They go in before the closing "\X0\" of the run
    // already there, so no second "\X2\" appears.
    add_literal_char(&l, -124); // the signed form of 132
    EXPECT_EQ(l, "\\X2\\00B000B1\\X0\\");
    add_literal_char(&l, 'x');
    // The x ended the earlier run, so this symbol has to open a new one.
    add_literal_char(&l, 200);
    EXPECT_EQ(l, "\\X2\\00B000B1\\X0\\x\\X2\\2223\\X0\\");
    // A literal that is only the run's end is too short to join.
    std::string end = "\\X0\\";
    add_literal_char(&end, 130);
    EXPECT_EQ(end, "\\X0\\\\X2\\00B0\\X0\\");
    // Unknown symbol codes and control codes are bytes.
    std::string bytes;
    add_literal_char(&bytes, 146);
    add_literal_char(&bytes, 10);
    // 146 is 0x92, whose symbol row has no Unicode digits, so the byte itself is kept. Code 10
    // stays a real newline, unlike the break between lines, which is written as a backslash and an
    // n.
    EXPECT_EQ(bytes, std::string("\x92\n"));
}

} // namespace
