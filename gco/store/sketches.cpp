// Creators, copies and frees of sketches, constraints and expressions, and the expression text
// of a multiplied value.
#include "gco/store/sketches.h"

#include <cstdio>
#include <string>

#include "gco/store/feature_build.h"
#include "runtime/messages.h"

namespace {

// Modes of these records are read as 32 bits.
bool sketch_mode_fills(int mode, int full_mode, const char* routine)
{
    // True only for the filling mode. Any other value makes the creator return its record with
    // defaults, and a mode that is neither empty nor default is reported first.
    if (mode == full_mode) return true;
    if (mode != GCO_MODE_EMPTY && mode != GCO_MODE_DEFAULT)
        print_gco_error(GCO_ERR_CREATE_ARG, routine);
    return false;
}

// The source of a copy: there and of the kind, else code 1.
template <class T>
const T* copy_source(T* const* holder, int kind, const char* routine)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != kind) {
        print_gco_error(GCO_ERR_BAD_OBJECT, routine);
        return nullptr;
    }
    return *holder;
}

// The kind is stamped before the mode is looked at, so a record with defaults carries it too;
// copy_source refuses a record whose record_type does not match.
template <class T>
T* sketch_record(int kind, const char* routine)
{
    T* r = feature_alloc<T>(routine);
    if (r != nullptr) r->record_type = kind;
    return r;
}

} // namespace

GCO_Expression* create_expression(int mode, int type, const char* expression, double value,
                                  double lower_limit, double upper_limit)
{
    GCO_Expression* r = sketch_record<GCO_Expression>(GCO_EXPRESSION, "create_expression");
    if (r == nullptr || !sketch_mode_fills(mode, GCO_EXPRESSION_FULL, "create_expression"))
        return r;
    // The build steps are not tested one by one here: b carries the routine name, and b.finish
    // decides whether the caller gets the record or null.
    Feature_Build b{"create_expression"};
    r->type = type;
    r->expression = b.text(expression);
    r->value = value;
    r->lower_limit = lower_limit;
    r->upper_limit = upper_limit;
    return b.finish(r);
}

GCO_Sketch* create_sketch(int mode, const double* cpln, const Sketch_Lists* lists)
{
    GCO_Sketch* r = sketch_record<GCO_Sketch>(GCO_SKETCH, "create_sketch");
    if (r == nullptr) return nullptr;
    // The nine values are three triples, origin at 0 to 2, x axis at 3 to 5 and y axis at 6 to 8,
    // so index 3 is the x of the x axis and index 7 the y of the y axis.
    r->cpln[3] = r->cpln[7] = 1.0; // x axis (1,0,0), y axis (0,1,0)
    if (!sketch_mode_fills(mode, GCO_SKETCH_FULL, "create_sketch")) return r;
    Feature_Build b{"create_sketch"};
    // The size comes from the member array, since the parameter is only a pointer; the caller must
    // supply all nine values.
    if (b.require(cpln)) std::memcpy(r->cpln, cpln, sizeof r->cpln);
    // Leaves before lists is dereferenced below.
    if (!b.require(lists)) return b.finish(r);
    r->no_of_prims = lists->no_of_prims;
    r->prim_ids = b.array(lists->prim_ids, lists->no_of_prims);
    r->no_of_geoms = lists->no_of_geoms;
    r->geom_ids = b.array(lists->geom_ids, lists->no_of_geoms);
    r->no_of_dim2s = lists->no_of_dim2s;
    r->dim2_ids = b.array(lists->dim2_ids, lists->no_of_dim2s);
    // Shares the dim2 count, so both source arrays must hold at least no_of_dim2s elements.
    r->exp_ids = b.array(lists->exp_ids, lists->no_of_dim2s);
    r->no_of_cons = lists->no_of_cons;
    r->con_ids = b.array(lists->con_ids, lists->no_of_cons);
    return b.finish(r);
}

Constraint_geometry* create_constraint_geometry(int mode, int geom_id, int vertex_type,
                                                int vertex_index, int use_help,
                                                const double* help_point, double help_parm)
{
    Constraint_geometry* r = feature_alloc<Constraint_geometry>("create_constraint_geometry");
    if (r == nullptr || !sketch_mode_fills(mode, GCO_CONSTRAINT_FULL, "create_constraint_geometry"))
        return r;
    Feature_Build b{"create_constraint_geometry"};
    r->geom_id = geom_id;
    r->vertex_type = vertex_type;
    r->vertex_index = vertex_index;
    r->use_help = use_help;
    // The help point is required in the filling mode whatever use_help says, so a caller without
    // one still has to pass three values.
    if (b.require(help_point)) std::memcpy(r->help_point, help_point, sizeof r->help_point);
    r->help_parm = help_parm;
    return b.finish(r);
}

GCO_Constraint* create_gco_constraint(int mode, int type, int no_of_geoms,
                                      const Constraint_geometry* const* geoms)
{
    GCO_Constraint* r = sketch_record<GCO_Constraint>(GCO_CONSTRAINT, "create_gco_constraint");
    if (r == nullptr || !sketch_mode_fills(mode, GCO_CONSTRAINT_FULL, "create_gco_constraint"))
        return r;
    Feature_Build b{"create_gco_constraint"};
    r->type = type;
    r->no_of_geoms = no_of_geoms;
    // Every geometry is rebuilt through its own creator, so the constraint owns new records and
    // the caller keeps the templates. GCO_CONSTRAINT_FULL is the filling mode of both creators.
    r->con_geoms =
        b.records<Constraint_geometry>(geoms, no_of_geoms, [](const Constraint_geometry& g) {
            return create_constraint_geometry(GCO_CONSTRAINT_FULL, g.geom_id, g.vertex_type,
                                              g.vertex_index, g.use_help, g.help_point,
                                              g.help_parm);
        });
    return b.finish(r);
}

GCO_Expression* copy_expression(GCO_Expression* const* holder)
{
    const GCO_Expression* s = copy_source(holder, GCO_EXPRESSION, "copy_expression");
    if (s == nullptr) return nullptr;
    // Copying goes through the filling creator, so its input rules apply to the source's fields,
    // and errors found there are reported as create_expression.
    return create_expression(GCO_EXPRESSION_FULL, s->type, s->expression, s->value, s->lower_limit,
                             s->upper_limit);
}

GCO_Sketch* copy_sketch(GCO_Sketch* const* holder)
{
    const GCO_Sketch* s = copy_source(holder, GCO_SKETCH, "copy_sketch");
    if (s == nullptr) return nullptr;
    // Filled by position: the order must follow the members of Sketch_Lists. The pointers are only
    // borrowed, as create_sketch duplicates the arrays.
    const Sketch_Lists lists = {s->no_of_prims, s->prim_ids,    s->no_of_geoms,
                                s->geom_ids,    s->no_of_dim2s, s->dim2_ids,
                                s->exp_ids,     s->no_of_cons,  s->con_ids};
    return create_sketch(GCO_SKETCH_FULL, s->cpln, &lists);
}

GCO_Constraint* copy_constraint(GCO_Constraint* const* holder)
{
    const GCO_Constraint* s = copy_source(holder, GCO_CONSTRAINT, "copy_constraint");
    if (s == nullptr) return nullptr;
    // The record's own geometry serves as the templates: the copy is deep.
    return create_gco_constraint(GCO_CONSTRAINT_FULL, s->type, s->no_of_geoms, s->con_geoms);
}

void free_expression(GCO_Expression** holder)
{
    gco_free_record(GCO_EXPRESSION, holder, "free_expression", Gco_Guard::quiet_null);
}

void free_sketch(GCO_Sketch** holder)
{
    gco_free_record(GCO_SKETCH, holder, "free_sketch", Gco_Guard::quiet_null);
}

void free_constraint(GCO_Constraint** holder)
{
    gco_free_record(GCO_CONSTRAINT, holder, "free_constraint", Gco_Guard::quiet_null);
}

void free_constraint_geometry(Constraint_geometry** holder)
{
    // This structure has no record_type, so there is no kind to check before it is freed.
    if (holder != nullptr) gco_free_owned(holder);
}

// ---- multiply_expression

namespace {

std::string number_text(const char* format, double x)
{
    // Ample for the formats used here: "%.16g" needs at most about 24 characters, as in
    // -1.234567890123456e-308.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, x);
    return buf;
}

// Removes the first occurrence of the factor text when it stands alone: not after a '*' (the
// start of the text counts as not) and not followed by a character of a longer number.
bool cancel_factor(std::string* text, const char* factor, const char* continues_number)
{
    // With "*0.5", the text "p1*0.5" becomes "p1"; "p1*0.55" stays because a digit follows, and
    // "p1**0.5" stays because the match comes right after another '*'. Only the first occurrence
    // is examined, so a later one is not tried when the first is refused.
    size_t at = text->find(factor);
    if (at == std::string::npos) return false;
    if (at > 0 && (*text)[at - 1] == '*') return false;
    size_t after = at + std::strlen(factor);
    if (after < text->size() && std::strchr(continues_number, (*text)[after]) != nullptr)
        return false;
    text->erase(at, after - at);
    return true;
}

std::string multiplied_text(const char* text, double value, double factor)
{
    // The only case that uses value: 1.5 by 2 gives "3". With a text present the result is built
    // from the text and the factor alone.
    if (text == nullptr || text[0] == '\0') return number_text("%.16g", value * factor);
    std::string b = text;
    bool cancelled = false;
    // The factor is matched within 0.0001, so one that carries rounding error still cancels. The
    // two calls differ in their last argument: after "*-1" a point or comma also continues the
    // number, which keeps "*-1.5" whole.
    if (factor > 1.9999 && factor < 2.0001)
        cancelled = cancel_factor(&b, "*0.5", "0123456789");
    else if (factor > -1.0001 && factor < -0.9999)
        cancelled = cancel_factor(&b, "*-1", "0123456789.,");
    // "p3=p1*0.5" by 2 is cancelled and gives the formula "p1"; by 3 it gives "p3*3", which refers
    // to the expression by name and drops its formula.
    size_t eq = b.find('=');
    if (eq != std::string::npos) {
        if (cancelled) return b.substr(eq + 1);
        return b.substr(0, eq) + "*" + number_text("%g", factor);
    }
    if (cancelled) return b;
    // The parentheses make the factor apply to the whole text: "p1+2" by 3 gives "(p1+2)*3". A
    // factor of 0.5 appended this way can be cancelled by a later factor of 2. "%g" keeps six
    // significant digits.
    return "(" + b + ")*" + number_text("%g", factor);
}

} // namespace

char* multiply_expression(const char* text, double value, double factor, bool trace)
{
    // Two calls, because a null text must not be passed to "%s".
    if (trace) {
        if (text != nullptr)
            print_info_message("<FEAT> : Expression to be multiplied '%s' value %f factor %f \n",
                               text, value, factor);
        else
            print_info_message("<FEAT> : Expression to be multiplied NULL value %f factor %f \n",
                               value, factor);
    }
    // Texts come from part files and may be of any length: the result is sized to fit.
    std::string result = multiplied_text(text, value, factor);
    if (trace) print_info_message("<FEAT> : Multiplied expression string '%s'\n", result.c_str());
    // The local string ends with this call, so the caller gets a duplicate of its own.
    return gco_dup_text(result.c_str());
}
