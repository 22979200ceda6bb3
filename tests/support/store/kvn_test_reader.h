// A small reader of neutral files for the tests, written from the file's description (framing,
// item encodings and the layout of every body), not from the writer: it decodes a whole file into
// frames of typed items, so that a test can compare the two forms item by item and check values
// bit for bit.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kvn_test {

// One value read from a file. The tag says which field carries it: bits for 'd', s for 's', and i
// for the rest; the unused fields keep their defaults, so comparing whole items is meaningful.
struct Item {
    char tag = 0; // 'i' int, 'd' double, 'b' byte, 's' string, '#' id
    long long i = 0;
    uint64_t bits = 0; // a double's bits
    std::string s{};

    // Copies the stored pattern into a double. It is meaningful for a 'd' item only; any other
    // item has bits 0 and gives 0.0.
    double d() const
    {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Compares every field, tag included, so an int 5 and a byte 5 differ. Doubles compare by
    // bits: 0.0 and -0.0 are different, while a NaN equals another with the same pattern.
    bool operator==(const Item&) const = default;
};

// One entity of the file. The head and the body are kept as separate lists, so a mismatch can be
// placed in one or the other.
struct Frame {
    int id = -1;
    int type = -1;          // the header's type byte, as signed
    std::vector<Item> head; // he_id, tg_id, header, relations and attributes
    std::vector<Item> body;
};

// The result of read_file. When error is set, the other fields hold what was read up to that
// point, and frames may be shorter than count.
struct File {
    bool text = false;
    int version = 0;
    int count = 0;
    double units = 0;
    std::vector<Frame> frames;
    std::vector<Item> tail; // the facet section, when there is one
    // In characters, without the line end. It stays 0 for the binary form and when reading stopped
    // inside the frames.
    size_t longest_line = 0;
    std::string error; // empty when the whole file was read
};

// Items of either form, with the separators and line rules of the text form.
class Stream {
public:
    // The first eight bytes choose the form. A shorter input matches neither magic and is marked
    // bad, as compare() simply looks at the bytes there are.
    explicit Stream(const std::string& bytes) : bytes_(bytes)
    {
        if (bytes.compare(0, 8, "KWC ZID ") == 0) {
            text_ = true;
            split_lines();
            // The magic shares its line with the first items, so reading starts just after it and
            // not on a new line.
            col_ = 8;
        } else if (bytes.compare(0, 8, "kwc gco ") == 0) {
            pos_ = 8;
        } else {
            bad_ = true;
        }
    }
    bool text() const { return text_; }
    bool bad() const { return bad_; }
    size_t longest_line() const { return longest_; }

    // Binary ints are four bytes, high byte first, with sign. In text the next token must be a
    // decimal integer.
    bool read_int(long long* v)
    {
        if (!text_) return read_be(4, v, true);
        std::string t;
        if (!numeric_text(&t)) return false;
        char* end = nullptr;
        *v = std::strtoll(t.c_str(), &end, 10);
        // The whole token has to be used up: "12" is accepted, while "12.5" stops at the '.' and
        // fails.
        return end != t.c_str() && *end == '\0';
    }
    // In text a byte is written as a decimal number like an int. In binary it is one signed byte,
    // so 0xFF reads as -1, the same value that text spells "-1".
    bool read_byte(long long* v)
    {
        if (text_) return read_int(v);
        if (pos_ >= bytes_.size()) return false;
        *v = (signed char)bytes_[pos_++];
        return true;
    }
    // Delivers the bit pattern and not a double, so that a test can compare exactly. The binary
    // bytes are passed on unchanged; text goes through strtod first.
    bool read_double(uint64_t* bits)
    {
        if (!text_) {
            long long v;
            if (!read_be(8, &v, false)) return false;
            *bits = (uint64_t)v;
            return true;
        }
        std::string t;
        if (!numeric_text(&t)) return false;
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        std::memcpy(bits, &d, sizeof d);
        return end != t.c_str() && *end == '\0';
    }
    // Reads an entity id, which carries a '#' mark in text and may carry one in its top byte in
    // binary.
    bool read_id(long long* v)
    {
        if (!text_) {
            if (pos_ + 4 > bytes_.size()) return false;
            // A first byte of '#' stands for 0.
            unsigned char top = (unsigned char)bytes_[pos_];
            if (!read_be(4, v, true)) return false;
            // Keeps the low 24 bits. For the bytes 23 00 00 05 the top byte is '#', the raw value
            // is 0x23000005 and the id becomes 5.
            if (top == '#') *v &= 0xFFFFFF;
            return true;
        }
        // At column 0 there is no separator to step over. At the end of a line this step puts col_
        // past the end, and the next test then moves to the following line.
        if (col_ > 0) ++col_; // the separator
        if (col_ >= line().size() && !next_line()) return false;
        if (line()[col_] != '#') return false;
        ++col_;
        return read_int(v);
    }
    // A string whose length was read already.
    bool read_chars(long long length, std::string* s)
    {
        // Must come before the casts to size_t, which would turn a negative length into a huge
        // one.
        if (length < 0) return false;
        if (!text_) {
            if (pos_ + (size_t)length > bytes_.size()) return false;
            *s = bytes_.substr(pos_, (size_t)length);
            pos_ += (size_t)length;
            return true;
        }
        // Remembers whether the comma stood on the same line as the length; if not, it opens the
        // next line and is skipped further down. read_int leaves col_ at most at the line's end,
        // so the subtraction below cannot wrap.
        bool stepped = false;
        if (col_ < line().size()) {
            ++col_; // the ',' after the length
            stepped = true;
        }
        // A string that does not fit in the rest of the line starts on the next one. For "5,hello"
        // the comma is passed, five characters remain, and the string is taken in place.
        bool fits = line().size() - col_ >= (size_t)length;
        if (!fits || (length == 0 && col_ >= line().size())) {
            if (!next_line() && length > 0) return false;
        }
        // The length ended its line, so the ',' is the first character of the line just entered
        // and the string begins at column 1.
        if (!stepped) ++col_;
        s->clear();
        // A string longer than a line goes on at column 0 of the following lines. With 100
        // characters and lines of 80, the passes take 80 and then 20.
        while ((long long)s->size() < length) {
            if (col_ >= line().size() && !next_line()) return false;
            size_t take = std::min(line().size() - col_, (size_t)length - s->size());
            s->append(line(), col_, take);
            col_ += take;
        }
        return true;
    }
    bool read_string(std::string* s)
    {
        long long length;
        return read_int(&length) && read_chars(length, s);
    }
    // Binary form: the next four bytes are all 0xFF (an int -1) without consuming them.
    bool next_is_minus_one_int() const
    {
        // In text a -1 is a token of its own, so the caller reads it and looks at the value
        // instead of peeking.
        if (text_) return false;
        return pos_ + 4 <= bytes_.size() && bytes_.compare(pos_, 4, "\xFF\xFF\xFF\xFF") == 0;
    }
    // In text, blanks left after the last item do not count as content, whether on the current
    // line or on later ones. Any other character, even a comma, means there is more to read.
    bool at_end() const
    {
        if (!text_) return pos_ >= bytes_.size();
        for (size_t l = line_; l < lines_.size(); ++l)
            for (size_t c = l == line_ ? col_ : 0; c < lines_[l].size(); ++c)
                if (lines_[l][c] != ' ') return false;
        return true;
    }
    // Text form: the next item starts a line.
    bool at_line_start() const { return !text_ || col_ >= line().size(); }

private:
    // Cuts the text into lines without their ends. A final line without '\n' still counts, and a
    // '\n' at the very end adds no empty line.
    void split_lines()
    {
        size_t start = 0;
        while (start < bytes_.size()) {
            size_t nl = bytes_.find('\n', start);
            if (nl == std::string::npos) nl = bytes_.size();
            std::string l = bytes_.substr(start, nl - start);
            // Dropping the '\r' makes files with either line ending give the same columns and the
            // same longest line.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            longest_ = std::max(longest_, l.size());
            lines_.push_back(l);
            start = nl + 1;
        }
    }
    // Gives an empty line when line_ is out of range, so column tests need no separate check. The
    // empty string is static because a reference to it is returned.
    const std::string& line() const
    {
        static const std::string none;
        return line_ < lines_.size() ? lines_[line_] : none;
    }
    // On the last line it fails and leaves the position alone, so line_ stays a valid index.
    bool next_line()
    {
        if (line_ + 1 >= lines_.size()) return false;
        ++line_;
        col_ = 0;
        return true;
    }
    // Extracts the next token, up to a ',' or a blank, and leaves col_ on that separator. With
    // "12, 7" and col_ after the 12, it skips the comma and the blank and returns "7".
    bool numeric_text(std::string* t)
    {
        if (col_ >= line().size() && !next_line()) return false;
        // Just one comma is skipped. Two in a row give an empty token, which is reported as a
        // failure and not read as 0.
        if (line()[col_] == ',') ++col_;
        while (col_ < line().size() && line()[col_] == ' ') ++col_;
        // The separator may have been the last thing on its line; the value is then at the start
        // of the next one.
        if (col_ >= line().size() && !next_line()) return false;
        size_t end = col_;
        while (end < line().size() && line()[end] != ',' && line()[end] != ' ') ++end;
        *t = line().substr(col_, end - col_);
        col_ = end;
        return !t->empty();
    }
    // Reads n bytes, high byte first. The length is tested before anything is consumed, so a short
    // input leaves pos_ where it was. Sign extension works on 32 bits and therefore suits n = 4
    // only: FF FF FF FE gives -2.
    bool read_be(int n, long long* v, bool sign_extend)
    {
        if (pos_ + (size_t)n > bytes_.size()) return false;
        uint64_t u = 0;
        for (int i = 0; i < n; ++i) u = (u << 8) | (unsigned char)bytes_[pos_++];
        *v = sign_extend ? (long long)(int32_t)(uint32_t)u : (long long)u;
        return true;
    }

    // Held by reference, so the caller's string must outlive the Stream; a temporary must not be
    // passed in.
    const std::string& bytes_;
    bool text_ = false;
    bool bad_ = false;
    // Position in the binary form. The text form uses line_ and col_ instead.
    size_t pos_ = 0;
    std::vector<std::string> lines_;
    // Between items col_ stands just after the last item, which is on its separator or at the end
    // of the line.
    size_t line_ = 0, col_ = 0;
    size_t longest_ = 0;
};

// Reads the bodies of every kind the file carries, item by item, into an item list.
class Decoder {
public:
    // Keeps a reference to the stream. Both move forward together, so one Decoder serves all
    // frames of a file in turn.
    explicit Decoder(Stream& s) : s_(s) {}
    // The list that receives the items; the caller points it at another list to start a new
    // section. With null, items are read and dropped, but the bodies that call pop_back() need it
    // set.
    std::vector<Item>* out = nullptr;
    // Holds the first failure only, which is the innermost one, since fail() does not overwrite
    // it.
    std::string error;

    // Reads and records one int; v is passed when later reads depend on the value. Like the other
    // readers it returns false on failure, so the layouts below are && chains whose left-to-right
    // order is the order in the file.
    bool i(long long* v = nullptr)
    {
        long long x;
        if (!s_.read_int(&x)) return fail("int");
        add({'i', x});
        if (v) *v = x;
        return true;
    }
    bool b(long long* v = nullptr)
    {
        long long x;
        if (!s_.read_byte(&x)) return fail("byte");
        add({'b', x});
        if (v) *v = x;
        return true;
    }
    // Records n doubles as separate items. A count of zero or less reads nothing and succeeds.
    bool d(long long n = 1)
    {
        for (long long k = 0; k < n; ++k) {
            uint64_t bits;
            if (!s_.read_double(&bits)) return fail("double");
            Item it{'d'};
            it.bits = bits;
            add(it);
        }
        return true;
    }
    bool ints(long long n)
    {
        for (long long k = 0; k < n; ++k)
            if (!i()) return false;
        return true;
    }
    // Takes the length straight from the stream, so it does not become an item; only the
    // characters are recorded.
    bool str(std::string* v = nullptr)
    {
        long long length;
        if (!s_.read_int(&length)) return fail("string length");
        return chars(length, v);
    }
    // For a length that has been read by other means, as in the records that may begin with -1.
    bool chars(long long length, std::string* v = nullptr)
    {
        Item it{'s'};
        if (!s_.read_chars(length, &it.s)) return fail("string");
        if (v) *v = it.s;
        add(it);
        return true;
    }
    bool id(long long* v)
    {
        if (!s_.read_id(v)) return fail("id");
        add({'#', *v});
        return true;
    }
    // The value is recorded even when it is not the wanted one, so a failed frame still shows what
    // was found.
    bool expect(long long want, const char* what)
    {
        long long v;
        if (!i(&v)) return false;
        return v == want || fail(what);
    }
    // Returns false so that it can end a condition, as in "v == want || fail(what)".
    bool fail(const std::string& what)
    {
        if (error.empty()) error = "cannot read " + what;
        return false;
    }

    // ---- the frame's sections
    bool header(int* type)
    {
        long long form, t;
        if (!i(&form) || !b(&t) || !i() || !b()) return false;
        // Form 2 has one more int here than the other forms. Leaving it out would shift all that
        // follows.
        if (form == 2 && !i()) return false;
        *type = (int)t;
        return b() && b() && b();
    }
    bool relations()
    {
        long long n;
        if (!i() || !i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!b() || !i() || !i()) return false;
        return true;
    }
    bool attributes()
    {
        long long n;
        if (!i() || !i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!attribute_row()) return false;
        return true;
    }
    // Each row opens with the same five items. The code then decides how the values are laid out,
    // and the letter counts only for codes other than 1 and 2.
    bool attribute_row()
    {
        long long code, letter, count;
        if (!b() || !i(&code) || !str() || !b(&letter) || !i(&count)) return false;
        if (code == 1) {
            long long bits;
            if (count != 2 || !i(&bits)) return fail("mask row");
            // The mask is spread over ints by bits / 8 + 1: 7 gives one int, 8 gives two, and 0
            // still gives one. A negative number means no mask ints.
            return ints(bits >= 0 ? (bits + 8) / 8 : 0);
        }
        if (code == 2) {
            if (count != 8) return fail("code 2 row");
            // These are the eight values that count announces, of mixed types, so the single
            // letter cannot describe them.
            return i() && i() && d() && i() && d() && i() && i() && i();
        }
        return values(count, (char)letter);
    }
    // Reads n values of the type named by the letter. Note that 's' is an int and 't' is the
    // string. An unknown letter reads nothing and succeeds.
    bool values(long long n, char letter)
    {
        for (long long k = 0; k < n; ++k) {
            bool ok = true;
            switch (letter) {
            case 'c': ok = b(); break;
            case 'd':
            case 'f': ok = d(); break;
            case 'i':
            case 's': ok = i(); break;
            case 't': ok = str(); break;
            default: return true;
            }
            if (!ok) return false;
        }
        return true;
    }

    // ---- bodies of the geometry, topology and structure kinds
    bool body(int type)
    {
        switch (type) {
        case 0: return true;
        case 1: return expect(1, "point form") && d(3);
        case 2: return expect(1, "conic form") && i() && d(3) && d(5) && d(9);
        case 3: return string_body();
        case 4: return expect(1, "text form") && text_rest();
        case 6: return pcurve_body();
        case 7: return psurface_body();
        case 8: return expect(1, "tcyl form") && d(2) && generator() && generator();
        case 9: return expect(1, "srev form") && string_body() && d(2) && generator();
        case 10:
            return expect(1, "rsurface form") && i() && i() && d(2) && string_body() &&
                   generator() && generator();
        case 13: return expect(1, "design form") && str() && b() && i() && i() && d();
        case 16: return expect(3, "espace form") && str() && d(3) && d(3) && d(9);
        case 22: return expect(1, "plane form") && d(4) && d(9);
        case 23: {
            long long n;
            return expect(1, "vertex form") && d(3) && i() && i(&n) && ints(n);
        }
        case 24: return expect(1, "edge form") && ints(10);
        case 25: return face_body();
        case 26:
        case 27: return brep_body();
        case 28: return fsol_body();
        case 31:
        case 33: return expect(1, "cylinder form") && d(1) && d(9);
        case 32:
        case 34: return expect(1, "cone form") && d(2) && d(9);
        case 35:
        case 45: {
            long long n;
            return expect(3, "detail form") && i(&n) && ints(n);
        }
        case 36: {
            long long detail;
            if (!expect(3, "ditto form") || !i(&detail)) return false;
            // With -1 as the detail the record ends there; otherwise the 13 doubles follow.
            return detail == -1 || (d() && d(9) && d(3));
        }
        case 39: return cst_body();
        case 44: {
            long long n;
            // Three ints for each counted entry, so n = 2 reads six.
            return expect(9, "comp_crv form") && i(&n) && ints(3 * n) && i() && d();
        }
        case 47: return fsol2_body();
        case 48: return material_body();
        case 11: return dimension_body();
        case 14: return drawing_body();
        case 15: return view_body();
        case 29: return psol_body();
        case 30: {
            long long n, nb;
            return expect(4, "csol form") && i(&n) && ints(4 * n) && i(&nb) && ints(nb);
        }
        case 37: return dimension2_body();
        case 38: return xhatch_body();
        case 40: {
            long long n;
            if (!expect(8, "constraint form") || !i() || !i(&n)) return false;
            for (long long k = 0; k < n; ++k)
                if (!ints(4) || !d(4)) return false;
            return true;
        }
        case 41: {
            long long n;
            if (!expect(8, "sketch form") || !d(9)) return false;
            // Four counted lists one after another. The third has two ints per entry: a count of 3
            // reads six ints there and three in the other lists.
            for (int list = 0; list < 4; ++list)
                if (!i(&n) || !ints(list == 2 ? 2 * n : n)) return false;
            return true;
        }
        case 42: return expect(8, "expression form") && i() && str() && d(3);
        case 46: return expect(4, "3D view form") && minus_one_or(&Decoder::view_3d_rest);
        default: return fail("body of a known kind");
        }
    }

    // ---- drafting bodies
    bool masks(long long count, bool negative_counts)
    {
        long long bits = negative_counts && count < 0 ? -count : count;
        return bits <= 0 || ints((bits + 15) / 16);
    }
    bool drawing_body()
    {
        long long n, lc, ec;
        return expect(1, "drawing form") && str() && i() && d() && d(4) && d() && i(&n) &&
               ints(n) && i(&lc) && masks(lc, false) && i(&ec) && masks(ec, false) && i() && i();
    }
    bool view_body()
    {
        long long lc, ec;
        // A negative count is accepted for the first mask only.
        return expect(3, "view form") && str() && i() && i() && d(4) && d(6) && d(9) && i(&lc) &&
               masks(lc, true) && i(&ec) && masks(ec, false) && i() && d(3) && ints(4) && d() &&
               ints(4) && d() && ints(3) && ints(3);
    }
    bool view_3d_rest(long long name_length)
    {
        // Without this the name would leave two items, its length and its characters, while str()
        // leaves one everywhere else.
        out->pop_back(); // that int was the name's length
        return chars(name_length) && d(9) && i() && d() && i() && d(2) && i() && d(5);
    }
    // Reads an optional part: an int flag, then the part unless the flag is 0. Any nonzero flag
    // counts as present.
    bool flagged(bool (Decoder::*part)())
    {
        long long flag;
        if (!i(&flag)) return false;
        return flag == 0 || (this->*part)();
    }
    bool text_rest_bare() { return text_rest(); }
    bool dim_lines(int doubles)
    {
        long long n;
        if (!i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!b() || !b() || !b() || !d(doubles)) return false;
        return true;
    }
    bool dimension_body()
    {
        long long nvals, ndatum;
        if (!expect(1, "dimension form") || !i() || !i()) return false;
        // the appearance
        if (!i() || !b() || !b() || !b() || !b() || !i() || !i() || !b() || !b() || !b() ||
            !str() || !b() || !str() || !str() || !i() || !b() || !d(2))
            return false;
        if (!i() || !i(&nvals) || !d() || !d(3 * nvals)) return false;
        // The number of text slots is fixed by nvals, 20 for each value and 10 more: two values
        // give 50. An empty slot still takes up its flag.
        for (long long k = 0; k < 5 * 4 * nvals + 10; ++k)
            if (!flagged(&Decoder::text_rest_bare)) return false;
        if (!d(2) || !b() || !dim_lines(4) || !dim_lines(4) || !dim_lines(5) || !i(&ndatum))
            return false;
        return ints(4 * ndatum);
    }
    bool value_format() { return ints(4) && b() && b() && b() && b() && ints(2) && str(); }
    // Notes that this format is present, because dimension2_body sizes its value list by it.
    bool dual_format()
    {
        dual_ = true;
        return value_format();
    }
    bool appearance()
    {
        return ints(3) && flagged(&Decoder::value_format) && flagged(&Decoder::dual_format) &&
               ints(3) && d();
    }
    bool frame()
    {
        long long n;
        return i() && d(3) && ints(4) && d() && i(&n) && ints(n);
    }
    bool score() { return i() && i() && d() && i() && i() && d() && i(); }
    bool char_string()
    {
        long long n;
        return i(&n) && ints(n);
    }
    bool subtext()
    {
        return i() && flagged(&Decoder::char_string) && i() && d(3) && d(5) && i() && i() &&
               str() && i() && d() && flagged(&Decoder::frame) && flagged(&Decoder::score);
    }
    bool dim2_text()
    {
        long long n;
        if (!i() || !i() || !i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!subtext()) return false;
        // Reads three doubles and then five bytes.
        for (int k = 0; k < 6; ++k)
            if (k == 0 ? !d(3) : !b()) return false;
        return b() && d() && d(9) && i() && i() && d() && flagged(&Decoder::frame) &&
               flagged(&Decoder::score);
    }
    bool graphics()
    {
        long long sub, n;
        if (!i() || !i(&sub)) return false;
        // The subtype decides the geometry: four doubles, five doubles or one int. Other subtypes
        // have none, and reading goes on with the common items.
        bool geometry = sub == 0 ? d(4) : sub == 1 ? d(5) : (sub >= 2 && sub <= 5) ? i() : true;
        return geometry && b() && ints(3) && d() && i(&n) && ints(n);
    }
    bool term_symbol()
    {
        long long n;
        return ints(4) && b() && d(3) && ints(5) && d(3) && i(&n) && ints(n);
    }
    // Reads an int count and then the part that many times; a count of zero or less gives an empty
    // list.
    bool counted(bool (Decoder::*part)())
    {
        long long n;
        if (!i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!(this->*part)()) return false;
        return true;
    }
    bool datum() { return ints(4); }
    bool dimension2_body()
    {
        long long nvals;
        // The Decoder is shared by all frames, so a flag left set by an earlier dimension would
        // make this one read too many doubles.
        dual_ = false;
        // The appearance must be read before the values, as it may set dual_: each value then has
        // five doubles instead of three. The || chain guarantees that order.
        if (!expect(8, "dimension2 form") || !i() || !i() || !flagged(&Decoder::appearance) ||
            !i() || !i(&nvals) || !d() || !d((dual_ ? 5 : 3) * nvals))
            return false;
        return counted(&Decoder::dim2_text) && d(2) && b() && counted(&Decoder::graphics) &&
               counted(&Decoder::term_symbol) && counted(&Decoder::datum);
    }
    bool xhatch_body()
    {
        long long n;
        // n is used again for each count in turn, so every count must be spent before the next is
        // read.
        if (!expect(1, "xhatch form") || !expect(38, "xhatch type") || !i() || !i(&n) || !ints(n) ||
            !counted(&Decoder::graphics) || !i(&n) || !ints(n) || !d(3) || !i(&n))
            return false;
        return d(4 * n);
    }

    // ---- feature bodies
    bool feature_info(long long* faces = nullptr)
    {
        long long a, b_, c, d_;
        if (!i() || !i(&a) || !ints(a) || !i(&b_) || !ints(2 * b_) || !d(9) || !i(&c) || !ints(c) ||
            !i(&d_) || !ints(d_))
            return false;
        if (faces) *faces = b_;
        return true;
    }
    // Each pair is a double followed by a string.
    bool pairs(int n)
    {
        for (int k = 0; k < n; ++k)
            if (!d() || !str()) return false;
        return true;
    }
    bool contour()
    {
        long long elements;
        if (!i(&elements)) return false;
        for (long long e = 0; e < elements; ++e) {
            long long subs;
            if (!i(&subs)) return false;
            for (long long k = 0; k < subs; ++k) {
                long long m;
                // The values come by column and not by row: all m ints, then all m doubles, then
                // all m strings.
                if (!i(&m) || !ints(m) || !d(m)) return false;
                for (long long t = 0; t < m; ++t)
                    if (!str()) return false;
            }
            if (!i()) return false;
        }
        return d(9);
    }
    bool thickness()
    {
        long long m;
        if (!feature_info(&m) || !d(m)) return false;
        for (long long t = 0; t < m; ++t)
            if (!str()) return false;
        return true;
    }
    bool face_entry()
    {
        long long n;
        if (!ints(3) || !pairs(2) || !i(&n)) return false;
        for (long long k = 0; k < n; ++k)
            if (!d() || !str() || !d() || !i() || !d()) return false;
        return true;
    }
    // Two switches, because a few kinds do not have feature_info in front of their own items.
    bool primitive(long long kind)
    {
        long long n;
        switch (kind) {
        case 10: return d(4) && d(9);
        case 14:
        case 15: return i();
        // thickness() reads the feature_info itself, so this kind has to leave before the shared
        // call below, or it would be read twice.
        case 31: return thickness();
        default: break;
        }
        if (!feature_info()) return false;
        switch (kind) {
        case 1:
        case 3:
        case 4:
        case 5: return d(6) && pairs(3);
        case 2: return d(15) && str() && str() && str() && pairs(1);
        case 6: return contour() && d(6) && pairs(4);
        case 7: return i(&n) && ints(n) && pairs(2) && d();
        case 8: return contour() && d(3) && i() && pairs(2) && d(18) && pairs(3) && i();
        case 9: return i(&n) && ints(n) && d(12);
        case 11: return i();
        case 12: return i() && pairs(2);
        case 13: return i() && d(12);
        case 16:
        case 17: return i() && pairs(3) && i() && pairs(4);
        case 18: return i() && pairs(3);
        case 19: return i() && pairs(7);
        case 20: return pairs(3);
        case 21: return i() && pairs(5);
        case 22: return i();
        case 23:
        case 24: return pairs(1);
        case 25: return i() && pairs(3);
        // Each counted entry brings its own feature_info, apart from the one already read for the
        // feature.
        case 26: return pairs(2) && counted(&Decoder::thickness);
        case 27: return contour() && pairs(3) && i(&n) && ints(n) && i() && i();
        case 28: return i() && i() && str() && i() && str() && i() && str() && pairs(4);
        case 29: return i() && i() && str() && pairs(1) && d(12);
        case 30: return ints(5) && d() && counted(&Decoder::face_entry);
        default: return fail("primitive kind");
        }
    }
    bool psol_body()
    {
        long long kind;
        if (!expect(8, "psol form") || !i(&kind)) return false;
        // A kind outside 1 to 31 has no further items and is accepted as it is.
        return kind < 1 || kind > 31 || primitive(kind);
    }

    bool string_body()
    {
        long long n;
        if (!expect(1, "string form") || !i(&n)) return false;
        for (long long k = 0; k < n; ++k) {
            long long np;
            if (!i(&np) || !d(3 * np)) return false;
        }
        return true;
    }
    bool pcurve_body()
    {
        long long kind, degree, n;
        if (!expect(1, "pcurve form") || !i(&kind) || !i(&degree) || !i(&n) || !d(4 * n))
            return false;
        // The kind is read as an int holding a character code. Only 'n' has the extra data; other
        // kinds end with the points.
        if (kind != 'n') return true;
        // The first list is derived from the counts and not stored with one: 4 points of degree 3
        // give 6 doubles.
        return d(n + degree - 1) && d(3) && i() && d(2) && ints(5);
    }
    bool psurface_body()
    {
        long long kind, du, dv, nc, nr;
        if (!expect(1, "psurface form") || !i(&kind) || !i(&du) || !i(&dv) || !i(&nc) || !i(&nr) ||
            !d() || !d(4 * nc * nr))
            return false;
        if (kind != 'n') return true;
        return d(nc + du - 1) && d(nr + dv - 1) && d(3) && ints(7);
    }
    bool generator()
    {
        long long t;
        if (!expect(1, "generator form") || !i(&t)) return false;
        // Only these kinds may be nested. None of their bodies reads a generator, so the recursion
        // through body() is one level deep.
        if (t != 1 && t != 2 && t != 3 && t != 6 && t != 7) return fail("generator kind");
        return body((int)t);
    }
    // The text without its form number, as the text entity checks that beforehand and the texts
    // inside a dimension have none. Each line is a count and that many ints.
    bool text_rest()
    {
        long long lines;
        if (!i(&lines)) return false;
        for (long long k = 0; k < lines; ++k) {
            long long n;
            if (!i(&n) || !ints(n)) return false;
        }
        return d(3) && b() && b() && b() && b() && d(7) && d(9) && i() && str();
    }
    bool face_body()
    {
        long long ndom, flag;
        std::vector<long long> counts;
        if (!expect(1, "face form") || !i() || !i() || !i(&ndom)) return false;
        // Total over all domains, as the following lists run on without a break. Counts of 4 and 2
        // give 6, so 12 ints follow, and six curves if the flag is 1.
        long long e = 0;
        for (long long k = 0; k < ndom; ++k) {
            long long c;
            if (!i(&c)) return false;
            e += c;
        }
        if (!ints(2 * e) || !i(&flag)) return false;
        // The flag is part of the loop condition: with any value but 1 no curves are read. Each
        // curve is a full body with its own form number.
        for (long long k = 0; flag == 1 && k < e; ++k)
            if (!pcurve_body()) return false;
        return i();
    }
    // The counts of all shells come first and the ints of all shells after them, so only the total
    // is needed.
    bool brep_body()
    {
        long long shells, total = 0;
        if (!expect(666999666, "brep form") || !i() || !i(&shells)) return false;
        for (long long k = 0; k < shells; ++k) {
            long long f;
            if (!i(&f)) return false;
            total += f;
        }
        return ints(total);
    }
    bool loops(long long nloops)
    {
        for (long long l = 0; l < nloops; ++l) {
            long long c;
            if (!i(&c) || !ints(c)) return false;
        }
        return true;
    }
    // The counts of points and facets stand together at the front. In text each point and each
    // facet has to begin a line.
    bool fsol_body()
    {
        long long np, nf;
        if (!expect(666999667, "fsol form") || !i(&np) || !i(&nf) || !points(np)) return false;
        for (long long k = 0; k < nf; ++k) {
            long long nl;
            if (!line_start("fsol facet") || !i(&nl) || !d(3)) return false;
            if (nl >= 1 && !loops(nl)) return false;
            if (!i()) return false;
        }
        return true;
    }
    bool fsol2_body()
    {
        long long np, nf, nfaces;
        // There are two point lists of the same length, both sized by np.
        if (!expect(666999667, "fsol2 form") || !i(&np) || !i(&nf) || !points(np) || !points(np))
            return false;
        for (long long k = 0; k < nf; ++k) {
            long long nl;
            if (!line_start("fsol2 facet") || !i() || !i(&nl) || !i() || !i() || !loops(nl) || !i())
                return false;
        }
        if (!i(&nfaces)) return false;
        for (long long k = 0; k < nfaces; ++k) {
            long long n;
            if (!line_start("face entry") || !i() || !i(&n) || !ints(n)) return false;
        }
        return true;
    }
    bool points(long long n)
    {
        for (long long k = 0; k < n; ++k)
            if (!line_start("point") || !d(3)) return false;
        return true;
    }
    // Only checks and does not move. A fully read line passes too, since the next read goes on to
    // the following line; the binary form passes every time.
    bool line_start(const char* what)
    {
        return s_.at_line_start() || fail(std::string(what) + " at a line start");
    }
    bool cst_body()
    {
        long long n;
        if (!expect(1, "cst form") || !i(&n) || !i()) return false;
        for (long long k = 0; k < n; ++k) {
            long long c;
            if (!d(3) || !i() || !i(&c)) return false;
            // The code packs two facts: 100 and above adds a vector, and a remainder of 10 and
            // above adds another. For 112 the base is 12, so there are two vectors (six doubles),
            // and 12 - 10 = 2 adds the one curve double.
            long long base = c < 100 ? c : c - 100;
            long long vectors = (base > 9 ? 1 : 0) + (c > 99 ? 1 : 0);
            long long curve = (base > 9 ? base - 10 : base) > 0 ? 1 : 0;
            if (!d(3 * vectors) || !d(curve)) return false;
        }
        return true;
    }
    // An int -1 in place of a record, or the record's first items.
    bool minus_one_or(bool (Decoder::*rest)(long long first))
    {
        long long first;
        if (!i(&first)) return false;
        // A -1 stays in the list as the whole record. Any other value goes to the rest method,
        // which takes it as the length of the name.
        return first == -1 || (this->*rest)(first);
    }
    bool material_body()
    {
        return expect(4, "material form") && minus_one_or(&Decoder::material_rest);
    }
    bool material_rest(long long name_length)
    {
        long long na, nr;
        out->pop_back(); // that int was the name's length
        if (!chars(name_length) || !str() || !i() || !i(&na)) return false;
        // Two parameter lists, each directly after its own count, so the second count can be read
        // only once the first list is done.
        for (long long k = 0; k < na; ++k)
            if (!parameter()) return false;
        if (!i(&nr)) return false;
        for (long long k = 0; k < nr; ++k)
            if (!parameter()) return false;
        return true;
    }
    bool parameter()
    {
        long long format, n;
        // A missing parameter is a full int -1 in binary, while a present one begins with a byte.
        // Four bytes are therefore looked at before deciding how many to consume.
        if (s_.next_is_minus_one_int()) return i();
        if (s_.text()) {
            long long first;
            if (!b(&first)) return false;
            // In text a missing parameter is the single token -1, and nothing else of it follows.
            if (first == -1) return true;
        } else if (!b()) {
            return false;
        }
        // The format byte is the type letter for values(), so it has to be read before them.
        return i() && str() && b(&format) && i(&n) && values(n, (char)format);
    }

private:
    bool dual_ = false;
    void add(const Item& it)
    {
        if (out) out->push_back(it);
    }
    Stream& s_;
};

// Reads the whole file; the facet section, when present, goes to `tail` unparsed but for its
// first items. vertex_normals: every facet of the section carries them.
inline File read_file(const std::string& bytes, bool vertex_normals = false)
{
    // Reads in file order and stops at the first failure, since a wrong item leaves no way to find
    // the next one. The result is returned either way and the caller tests error.
    File f;
    Stream s(bytes);
    if (s.bad()) {
        f.error = "no magic";
        return f;
    }
    f.text = s.text();
    Decoder dec(s);
    std::vector<Item> head;
    dec.out = &head;
    long long version, count;
    if (!dec.i(&version) || !dec.i(&count) || !dec.d()) {
        f.error = dec.error;
        return f;
    }
    f.version = (int)version;
    f.count = (int)count;
    // The last item recorded is the double just read, so back() is the units.
    f.units = head.back().d();
    for (long long k = 0; k < count; ++k) {
        Frame fr;
        dec.out = &fr.head;
        long long id;
        // The line test has to come before the id is read, as reading moves the position. If it
        // fails the decoder has no error of its own, and the message says "line".
        if (!s.at_line_start() || !dec.id(&id)) {
            f.error =
                "frame " + std::to_string(k) + ": " + (dec.error.empty() ? "line" : dec.error);
            return f;
        }
        fr.id = (int)id;
        // The header fills fr.type, which selects the body. In text the head must also end its
        // line, so that the body begins on a new one.
        if (!dec.i() || !dec.i() || !dec.header(&fr.type) || !dec.relations() ||
            !dec.attributes() || !s.at_line_start()) {
            f.error = "frame " + std::to_string(k) + " head: " + dec.error;
            return f;
        }
        dec.out = &fr.body;
        if (!dec.body(fr.type) || !s.at_line_start()) {
            f.error = "frame " + std::to_string(k) + " body: " + dec.error;
            // The partly read frame is kept, so that a test can see how far its body got.
            f.frames.push_back(fr);
            return f;
        }
        f.frames.push_back(fr);
    }
    f.longest_line = s.longest_line();
    // Set before any further read, because until here the decoder still points into a frame that
    // no longer exists.
    dec.out = &f.tail;
    // Runs until nothing but blanks is left. Without a facet section the tail stays empty and that
    // is no error.
    while (!s.at_end()) {
        // The facet section: a tag, its form, its count and the surfaces.
        long long n;
        if (!dec.str() || !dec.i() || !dec.i(&n)) {
            f.error = "facet section: " + dec.error;
            return f;
        }
        for (long long k = 0; k < n; ++k) {
            long long np, nf;
            if (!dec.i() || !dec.i(&np) || !dec.i(&nf) || !dec.d(5 * np)) {
                f.error = "facet record: " + dec.error;
                return f;
            }
            for (long long m = 0; m < nf; ++m) {
                long long nl;
                // Summed over all loops of the facet, since the normals come after the last loop:
                // loops of 4 and 3 vertices need 7 * 3 = 21 doubles.
                long long vertices = 0;
                bool ok = dec.d(3) && dec.i(&nl);
                // ok is tested first, as nl has no value when reading it failed.
                for (long long l = 0; ok && l < nl; ++l) {
                    long long c = 0;
                    ok = dec.i(&c) && dec.ints(c);
                    vertices += c;
                }
                // the file does not mark vertex normals: the caller says whether they are there
                if (!ok || !dec.i() || (vertex_normals && !dec.d(3 * vertices))) {
                    f.error = "facet: " + dec.error;
                    return f;
                }
            }
        }
    }
    return f;
}

} // namespace kvn_test
