// A sweep's parameter texts checked against the feature's expressions: NX's parameter texts only
// give the values, the expressions give the texts that are kept, and a value the expression
// disagrees with is reported.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"

namespace {

enum class Line_Kind { error, trace };

// The table's line with its values (the formats are data of the reader's table).
std::string format_line(const char* format, ...)
{
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(text);
}

// One line on the check's channel: errors whatever KWL_DEBUG says, the rest only with it.
void write_line(const Expression_Check& check, Line_Kind kind, const std::string& line)
{
    if (kind == Line_Kind::trace && !nx_reader_environment.debug) return;
    if (check.channel == Check_Channel::progress_file)
        write_raw_trace("%s", line.c_str());
    else if (kind == Line_Kind::error)
        print_error_message("%s", line.c_str());
    else
        print_debug_message("%s", line.c_str());
}

// The expression's text into *text and its value compared with value.
void take_expression(tag_t exp, int i, const Expression_Check& check, std::string* text,
                     double value)
{
    const Expression_Check_Line& line = check.lines[i];
    const std::string string_failure = format_line("Failure to ask expression %d string", i);
    const std::string value_failure = format_line("Failure to ask expression %d value", i);
    char* exp_text = nullptr;
    if (report_uf_failure(string_failure.c_str(), UF_MODL_ask_exp_tag_string(exp, &exp_text)) ==
            0 &&
        exp_text != nullptr)
        *text = exp_text;
    UF_free(exp_text);
    double exp_value = 0.0;
    if (report_uf_failure(value_failure.c_str(), UF_MODL_ask_exp_tag_value(exp, &exp_value)) != 0)
        return;
    const bool differs = std::fabs(exp_value - value) > EXPRESSION_CHECK_TOLERANCE;
    if (differs)
        write_line(check, Line_Kind::error,
                   format_line(line.error, text->c_str(), exp_value, value));
    if (!differs || line.match_after_error)
        write_line(check, Line_Kind::trace, format_line(line.match, text->c_str(), value));
}

// No expression for the parameter: its value is its text.
void assume_value(int i, const Expression_Check& check, std::string* text, double value)
{
    *text = format_line("%g", value);
    write_line(check, Line_Kind::trace,
               format_line(check.lines[i].assumption, text->c_str(), value));
}

} // namespace

int check_parameter_expressions(tag_t feature, const Expression_Check& check, std::string* texts,
                                const double* values)
{
    Nx_Array<tag_t> exps;
    const int status = UF_MODL_ask_exps_of_feature(feature, &exps.count, &exps.data);
    if (check.query_failure != nullptr) report_uf_failure(check.query_failure, status);
    const int count = status == 0 && exps.data != nullptr && exps.count > 0 ? exps.count : 0;
    write_line(check, Line_Kind::trace, format_line("<FEAT> -   num_exps = %d\n", count));
    if (check.lines == nullptr || texts == nullptr || values == nullptr) return count;
    for (int i = 0; i < check.count; ++i) {
        if (i < count)
            take_expression(exps.data[i], i, check, &texts[i], values[i]);
        else
            assume_value(i, check, &texts[i], values[i]);
    }
    return count;
}
