// The JSON text writer, and the reader's compact document built from nlohmann's event parser.
#include "engine/serial/Json.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Engine {

// ---- Writing ------------------------------------------------------------------------------------------------

namespace {

// Appends s as a JSON string body. Bytes that are not valid UTF-8 become U+FFFD, so the file stays readable;
// returns false when that happened.
bool AppendEscaped(std::string& out, std::string_view s) {
    static const char* const kHex = "0123456789abcdef";
    bool clean = true;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    // Start of the bytes that can be copied unchanged. They are appended in one go when a byte
    // needs replacing or the text ends.
    const auto* run = p;
    auto flush = [&](const unsigned char* upTo) {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(upTo - run));
    };
    while (p < end) {
        const unsigned char c = *p;
        // Plain ASCII only lengthens the pending run. Quote, backslash and control bytes fall
        // through to be escaped.
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        if (c < 0x80) {
            flush(p);
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
            }
            run = ++p;
            continue;
        }
        // A multi-byte sequence: check its length, continuation bytes, overlong forms, surrogates and range.
        int len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no case and leave len at 0. They are
        // stray continuation bytes, overlong two-byte forms, or code points above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) len = 3, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        // The remaining length is tested before p[1] is read, so a sequence cut off by the end of
        // the text is rejected without reading past it.
        bool ok = len > 0 && end - p >= len && p[1] >= lo && p[1] <= hi;
        for (int k = 2; ok && k < len; ++k) ok = p[k] >= 0x80 && p[k] <= 0xBF;
        if (ok) {
            p += len;
            continue;
        }
        flush(p);
        // The bytes of U+FFFD. Only one input byte is skipped, so E2 82 followed by a letter gives
        // two replacement characters and the letter survives.
        out += "\xEF\xBF\xBD";
        clean = false;
        run = ++p;
    }
    flush(p);
    return clean;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value of type
// F. A float 0.1 must therefore arrive as a float; widened to double it would print many more
// digits.
template <class F>
void AppendNumber(std::string& out, F v) {
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
        return;
    }
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

JsonWriter::JsonWriter(JsonResolver* resolver) : resolver_(resolver) {}

// Runs once before each value. After a key needComma_ is false, so no comma lands between the
// colon and the value. In an array it also counts the element, which gives Path its index.
void JsonWriter::BeforeValue() {
    if (needComma_) out_ += ',';
    needComma_ = true;
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
}

// Joins the keys and indexes of the open containers. An array has already counted the element that
// is open inside it, so the index is count - 1: in the second key of a curve stored as "speed",
// the path is speed.keys[1].time.
std::string JsonWriter::Path() const {
    std::string path;
    for (const Frame& f : frames_) {
        if (f.array) {
            path += '[';
            path += std::to_string(f.count == 0 ? 0 : f.count - 1);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path += f.key;
        }
    }
    return path.empty() ? std::string("(top level)") : path;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    needComma_ = false;
    // Pushed after BeforeValue, so that the object counts as an element of the enclosing array.
    frames_.push_back({{}, 0, false});
}

void JsonWriter::EndObject() {
    out_ += '}';
    // The closed object is itself a value, so whatever follows in the parent needs a comma. This
    // also holds after an empty object, where no value has set the flag.
    needComma_ = true;
    if (!frames_.empty()) frames_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    needComma_ = false;
    frames_.push_back({{}, 0, true});
}

void JsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
    if (!frames_.empty()) frames_.pop_back();
}

// Writes the comma for the whole member and clears the flag, so the value's BeforeValue adds none.
// A value call must follow before the next key or the end of the object.
void JsonWriter::Key(std::string_view key) {
    if (needComma_) out_ += ',';
    needComma_ = false;
    // Set before the text is checked, so that the warning and later calls of Path name this
    // member.
    if (!frames_.empty()) frames_.back().key = key;
    out_ += '"';
    if (!AppendEscaped(out_, key))
        Debug::LogWarning("JSON: a key inside '" + Path() +
                          "' is not valid UTF-8; written with replacement characters");
    out_ += "\":";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
}

void JsonWriter::Int(long long v) {
    BeforeValue();
    // The longest 64-bit integers take 20 characters, so the conversion fits and its error code is
    // not looked at.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
}

void JsonWriter::UInt(unsigned long long v) {
    BeforeValue();
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
}

// JSON has no text for NaN or infinity. The null written instead makes JsonReader::Read(float&)
// keep the value the field already holds.
void JsonWriter::Float(float v) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("JSON: field '" + Path() + "' is not a finite number; written as null");
        // Null calls BeforeValue itself, so returning here keeps the value from being counted
        // twice.
        Null();
        return;
    }
    BeforeValue();
    AppendNumber(out_, v);
}

void JsonWriter::Double(double v) {
    if (!std::isfinite(v)) {
        Debug::LogWarning("JSON: field '" + Path() + "' is not a finite number; written as null");
        Null();
        return;
    }
    BeforeValue();
    AppendNumber(out_, v);
}

void JsonWriter::String(std::string_view v) {
    BeforeValue();
    out_ += '"';
    if (!AppendEscaped(out_, v))
        Debug::LogWarning("JSON: field '" + Path() + "' is not valid UTF-8; written with replacement characters");
    out_ += '"';
}

void JsonWriter::Curve(const AnimationCurve& c) {
    // Goes round Float for a non-finite tangent, since a step is normal here and should not cause
    // a warning. The reader turns the null into positive infinity, so the sign of the infinity is
    // not kept.
    auto tangent = [this](float t) {
        if (std::isfinite(t)) Float(t);
        else Null();  // a step
    };
    BeginObject();
    Key("keys");
    BeginArray();
    for (const Keyframe& k : c.keys) {
        BeginObject();
        Key("time"); Float(k.time);
        Key("value"); Float(k.value);
        Key("inTangent"); tangent(k.inTangent);
        Key("outTangent"); tangent(k.outTangent);
        EndObject();
    }
    EndArray();
    Key("preWrapMode"); Int(static_cast<int>(c.preWrapMode));
    Key("postWrapMode"); Int(static_cast<int>(c.postWrapMode));
    EndObject();
}

// A null pointer or a writer without a resolver gives null silently; an object for which the
// resolver has no path also gives a warning.
void JsonWriter::ObjectRef(const Object* o) {
    if (!o || !resolver_) {
        Null();
        return;
    }
    std::string path = resolver_->NameOf(o);
    if (path.empty()) {
        Debug::LogWarning("JSON: field '" + Path() + "' refers to an object without a path; written as null");
        Null();
        return;
    }
    String(path);
}

void JsonWriter::AssetRef(const Asset* a) {
    if (a) String(a->name);
    else Null();
}

// ---- The parsed document ------------------------------------------------------------------------------------

namespace {

// Int and UInt are separate because the parser reports negative integers as signed and the others
// as unsigned, which keeps the full range of both.
enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

// One value. Strings (and keys) are slices of the document's pool; arrays and objects are slices of its link
// list: one node index per element, or (key node, value node) pairs per member.
struct Node {
    Kind kind = Kind::Null;
    bool flag = false;  // Bool: the value; Float: the text fits a float
    float f = 0.0f;     // Float: the text read as a float directly, not through double (which rounds twice)
    // For strings, the offset and length in the pool. For arrays, the first link and the number of
    // elements. For objects, the first link and the number of members, which take 2 * b links.
    std::uint32_t a = 0, b = 0;
    // Which member is valid follows from kind. A key is a String node that uses u, since strings
    // keep their text in the pool.
    union {
        std::int64_t i;
        std::uint64_t u;  // also the hash of a key
        double d;
    };
    Node() : i(0) {}
};

// Stands for "no key node". The size limit in Parse keeps real node indexes far below it.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Builder::key and EnterMember must hash alike, or no member would be found. Different keys can
// share a hash, so users compare the text as well.
std::uint64_t HashKey(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

struct Document {
    std::vector<Node> nodes;
    std::vector<std::uint32_t> links;
    std::string pool;
    std::uint32_t root = 0;

    // The view points into the pool, so it must not be held while the pool grows or after the
    // document is replaced.
    std::string_view Str(const Node& n) const { return std::string_view(pool).substr(n.a, n.b); }
};

// Receives nlohmann's parse events and fills a Document. Children are gathered on a scratch stack and copied
// into the link list when their container closes, so each container's children end up contiguous.
class Builder {
public:
    using json = nlohmann::json;

    explicit Builder(Document& d) : d_(d) {}

    std::string error;

    bool null() { return Add(Node()); }
    bool boolean(bool v) {
        Node n;
        n.kind = Kind::Bool;
        n.flag = v;
        return Add(n);
    }
    bool number_integer(json::number_integer_t v) {
        Node n;
        n.kind = Kind::Int;
        n.i = v;
        return Add(n);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Node n;
        n.kind = Kind::UInt;
        n.u = v;
        return Add(n);
    }
    bool number_float(json::number_float_t v, const std::string& text) {
        Node n;
        n.kind = Kind::Float;
        n.d = v;
        auto res = std::from_chars(text.data(), text.data() + text.size(), n.f);
        // The conversion fails both for numbers too large for a float and for those too small, and
        // v tells them apart: 1e-60 is taken as zero, while 1e60 leaves flag false so that
        // Read(float&) reports it.
        if (res.ec == std::errc()) {
            n.flag = true;
        } else if (std::fabs(v) < 1.0) {
            n.f = static_cast<float>(v);  // below the smallest float: reads as zero
            n.flag = true;
        }
        return Add(n);
    }
    bool string(std::string& v) { return Add(StringNode(v)); }
    // JSON text has no binary values; the method is there because the parser's event interface
    // requires it.
    bool binary(json::binary_t&) { return true; }
    // The key goes on the scratch stack just before its value, which Attach pushes next. That
    // order makes the (key, value) pairs on which Close and DropDuplicateKeys rely.
    bool key(std::string& v) {
        Node n = StringNode(v);
        n.u = HashKey(v);
        d_.nodes.push_back(n);
        scratch_.push_back(static_cast<std::uint32_t>(d_.nodes.size() - 1));
        return true;
    }
    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    bool end_array() { return Close(); }
    // Cuts the library's tag off the message, so "[json.exception.parse_error.101] parse error at
    // ..." starts at "parse error". Messages of other kinds get that prefix added. Returning false
    // ends the parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string_view what = ex.what();
        auto bracket = what.find("] ");
        if (what.rfind("[json.exception.", 0) == 0 && bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        error = what.rfind("parse error", 0) == 0 ? std::string(what) : "parse error: " + std::string(what);
        return false;
    }

private:
    struct OpenContainer {
        std::uint32_t node;
        // Scratch entries from here up are this container's children; those below belong to
        // containers still open around it.
        std::size_t scratchStart;
    };

    // Stores an offset, not a pointer, because the pool moves when it grows.
    Node StringNode(const std::string& v) {
        Node n;
        n.kind = Kind::String;
        n.a = static_cast<std::uint32_t>(d_.pool.size());
        n.b = static_cast<std::uint32_t>(v.size());
        d_.pool += v;
        return n;
    }

    bool Add(const Node& n) {
        d_.nodes.push_back(n);
        Attach(static_cast<std::uint32_t>(d_.nodes.size() - 1));
        return true;
    }

    // A value met while no container is open is the whole document; there is no parent list to add
    // it to.
    void Attach(std::uint32_t index) {
        if (open_.empty()) d_.root = index;
        else scratch_.push_back(index);
    }

    // The container's node is added before its children, and its slice a, b stays empty until
    // Close knows how many there are.
    bool Open(Kind kind) {
        Node n;
        n.kind = kind;
        d_.nodes.push_back(n);
        const auto index = static_cast<std::uint32_t>(d_.nodes.size() - 1);
        Attach(index);
        // Taken after Attach, so the container's own index lies below scratchStart and belongs to
        // its parent.
        open_.push_back({index, scratch_.size()});
        return true;
    }

    bool Close() {
        const OpenContainer c = open_.back();
        open_.pop_back();
        // The reference holds to the end of the method because nothing below adds to nodes.
        Node& n = d_.nodes[c.node];
        // Must run before the count is taken, as it can shorten the scratch stack.
        if (n.kind == Kind::Object) DropDuplicateKeys(c.scratchStart);
        const std::size_t count = scratch_.size() - c.scratchStart;
        n.a = static_cast<std::uint32_t>(d_.links.size());
        n.b = static_cast<std::uint32_t>(n.kind == Kind::Object ? count / 2 : count);
        // Inner containers close first, so their links come first. For [1,[2,3]] the values are
        // nodes 2, 4 and 5 and the inner array is node 3: it closes with links 4, 5, then the
        // outer one adds 2, 3 and starts at link 2.
        d_.links.insert(d_.links.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(c.scratchStart), scratch_.end());
        scratch_.resize(c.scratchStart);
        return true;
    }

    // A key given twice in one object: the later value wins, as if it had replaced the earlier one.
    void DropDuplicateKeys(std::size_t start) {
        const std::size_t members = (scratch_.size() - start) / 2;
        if (members < 2) return;
        auto keyOf = [&](std::size_t m) -> const Node& { return d_.nodes[scratch_[start + 2 * m]]; };
        auto same = [&](std::size_t x, std::size_t y) {
            const Node& kx = keyOf(x);
            const Node& ky = keyOf(y);
            return kx.u == ky.u && d_.Str(kx) == d_.Str(ky);
        };
        drop_.assign(members, false);
        bool any = false;
        // Comparing all pairs is cheap for a few members and needs no sorting. Larger objects are
        // sorted by hash, so the work does not grow with the square of the member count.
        if (members <= 16) {
            for (std::size_t x = 0; x < members; ++x)
                for (std::size_t y = x + 1; y < members && !drop_[x]; ++y)
                    if (same(x, y)) drop_[x] = any = true;
        } else {
            order_.resize(members);
            for (std::size_t m = 0; m < members; ++m) order_[m] = static_cast<std::uint32_t>(m);
            std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
                const Node& kx = keyOf(x);
                const Node& ky = keyOf(y);
                if (kx.u != ky.u) return kx.u < ky.u;
                // Equal hashes stay in document order, so the scan below compares a member only
                // with later ones and the last of several equal keys is the one kept.
                return x < y;
            });
            for (std::size_t m = 0; m + 1 < members; ++m) {
                // Within a run of equal hashes, drop any key that a later member repeats.
                for (std::size_t n = m + 1; n < members && keyOf(order_[n]).u == keyOf(order_[m]).u; ++n)
                    if (same(order_[m], order_[n])) {
                        drop_[order_[m]] = any = true;
                        break;
                    }
            }
        }
        if (!any) return;
        // Moves the kept pairs down in place. Writing never gets ahead of reading, so no pair is
        // lost, and the order stays: keys a, b, a become b and the second a.
        std::size_t outPos = start;
        for (std::size_t m = 0; m < members; ++m) {
            if (drop_[m]) continue;
            scratch_[outPos++] = scratch_[start + 2 * m];
            scratch_[outPos++] = scratch_[start + 2 * m + 1];
        }
        scratch_.resize(outPos);
    }

    Document& d_;
    std::vector<std::uint32_t> scratch_;
    std::vector<OpenContainer> open_;
    // Work space for DropDuplicateKeys, held as members so that its memory is used again from one
    // object to the next.
    std::vector<bool> drop_;
    std::vector<std::uint32_t> order_;
};

const char* Describe(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Int:
        case Kind::UInt:
        case Kind::Float: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "a value";
}

// Prints the parsed value, not the source text, so 2.50 shows as 2.5 in a message.
std::string NumberText(const Node& n) {
    char buf[40];
    std::to_chars_result res{};
    if (n.kind == Kind::Int) res = std::to_chars(buf, buf + sizeof buf, n.i);
    else if (n.kind == Kind::UInt) res = std::to_chars(buf, buf + sizeof buf, n.u);
    else res = std::to_chars(buf, buf + sizeof buf, n.d);
    return std::string(buf, res.ptr);
}

// Errors beyond this are only counted, which bounds the message when a large document is wrong
// throughout.
constexpr std::size_t kMaxReportedErrors = 20;

}  // namespace

// ---- Reading ------------------------------------------------------------------------------------------------

struct JsonReader::Impl {
    struct Frame {
        std::uint32_t node;
        std::uint32_t hint;     // where the next member lookup starts: fields usually come in stored order
        std::uint32_t keyNode;  // kNone for the top and for array elements
        std::uint32_t index;    // array element index
    };

    Document doc;
    // The cursor: the last frame is the current value. The first one stands for the root, and
    // Leave never removes it, so Current has a frame to read.
    std::vector<Frame> frames;
    std::vector<std::string> errors;
    std::size_t errorCount = 0;

    Impl() { Reset(); }
    // An empty document: node 0 is a null that the cursor rests on before a parse and falls back on if misused.
    void Reset() {
        // The errors stay, because Parse resets after recording a failure; TakeResult clears them.
        doc = Document();
        doc.nodes.emplace_back();
        frames.assign(1, Frame{0, 0, kNone, 0});
    }

    const Node& Current() const { return doc.nodes[frames.back().node]; }
    void Push(std::uint32_t node, std::uint32_t keyNode, std::uint32_t index) {
        frames.push_back({node, 0, keyNode, index});
    }

    std::string Path() const {
        std::string path;
        // Starts at 1 because the root frame has neither key nor index. An element's name comes
        // out as items[2].name.
        for (std::size_t k = 1; k < frames.size(); ++k) {
            const Frame& f = frames[k];
            if (f.keyNode == kNone) {
                path += '[';
                path += std::to_string(f.index);
                path += ']';
            } else {
                if (!path.empty()) path += '.';
                path += doc.Str(doc.nodes[f.keyNode]);
            }
        }
        return path;
    }
};

JsonReader::JsonReader(JsonResolver* resolver) : impl_(std::make_unique<Impl>()), resolver_(resolver) {}

JsonReader::~JsonReader() = default;

bool JsonReader::Parse(std::string_view text) {
    Impl& m = *impl_;
    m.Reset();
    // Offsets and indexes in the document are 32 bits wide, and this limit keeps them from
    // overflowing.
    if (text.size() >= 0x7FFFFFFFu) {
        m.errors.push_back("the text is too large to read");
        ++m.errorCount;
        return false;
    }
    // Rough sizes for typical records, so the document grows only a few times.
    m.doc.nodes.reserve(text.size() / 6 + 1);
    m.doc.links.reserve(text.size() / 5 + 1);
    m.doc.pool.reserve(text.size() / 2 + 1);
    Builder b(m.doc);
    // Text left over after the top-level value also counts as a parse error.
    const bool parsed = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &b);
    if (!parsed) {
        m.errors.push_back(b.error.empty() ? std::string("parse error") : b.error);
        ++m.errorCount;
        // Drops the half-built document, so later reads meet a null instead of part of the
        // content.
        m.Reset();
        return false;
    }
    // The root is not node 0, which Reset has taken for its null.
    m.frames[0].node = m.doc.root;
    return true;
}

void JsonReader::Error(std::string_view message) {
    Impl& m = *impl_;
    // Counts first, so errors past the limit still enter the total.
    if (++m.errorCount > kMaxReportedErrors) return;
    std::string path = m.Path();
    std::string line = path.empty() ? std::string("top level: ") : "field '" + path + "': ";
    line += message;
    m.errors.push_back(std::move(line));
}

// Hands over the collected errors and empties the list, so the next call reports only newer ones.
// With 25 errors the text holds 20 messages and ends in "and 5 more".
Json::Result JsonReader::TakeResult() {
    Impl& m = *impl_;
    Json::Result res;
    if (m.errorCount == 0) return res;
    res.ok = false;
    for (std::size_t k = 0; k < m.errors.size(); ++k) {
        if (k) res.error += "; ";
        res.error += m.errors[k];
    }
    if (m.errorCount > m.errors.size())
        res.error += "; and " + std::to_string(m.errorCount - m.errors.size()) + " more";
    m.errors.clear();
    m.errorCount = 0;
    return res;
}

bool JsonReader::IsNull() const { return impl_->Current().kind == Kind::Null; }

bool JsonReader::Read(bool& out) {
    const Node& n = impl_->Current();
    if (n.kind != Kind::Bool) {
        Error(std::string("expected true or false, got ") + Describe(n.kind));
        return false;
    }
    out = n.flag;
    return true;
}

// Leaves out untouched on failure. An integer written as a float is accepted: 3.0 and 1e3 read as
// 3 and 1000, while 2.5 is an error.
bool JsonReader::ReadSigned(long long& out, long long lo, long long hi) {
    const Node& n = impl_->Current();
    long long v = 0;
    bool inRange = true;
    switch (n.kind) {
        case Kind::Int: v = n.i; break;
        case Kind::UInt:
            // Compared as unsigned, because n.u can exceed the range of long long. hi must not be
            // negative, or the cast would make it a huge bound.
            inRange = n.u <= static_cast<unsigned long long>(hi);
            v = inRange ? static_cast<long long>(n.u) : 0;
            break;
        case Kind::Float:
            if (std::floor(n.d) != n.d) {
                Error("expected an integer, got " + NumberText(n));
                return false;
            }
            // Both limits, -2^63 and 2^63, are exact doubles. The upper test is strict because
            // 2^63 no longer fits, and casting a double outside the range is undefined.
            inRange = n.d >= -9223372036854775808.0 && n.d < 9223372036854775808.0;
            v = inRange ? static_cast<long long>(n.d) : 0;
            break;
        default: Error(std::string("expected a number, got ") + Describe(n.kind)); return false;
    }
    // inRange needs its own test: v is 0 when the number did not fit, and 0 may well lie between
    // lo and hi.
    if (!inRange || v < lo || v > hi) {
        Error("value " + NumberText(n) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return false;
    }
    out = v;
    return true;
}

bool JsonReader::ReadUnsigned(unsigned long long& out, unsigned long long hi) {
    const Node& n = impl_->Current();
    unsigned long long v = 0;
    bool inRange = true;
    switch (n.kind) {
        case Kind::Int:
            // Refuses negative numbers here, since the cast would wrap -1 to the largest value.
            inRange = n.i >= 0;
            v = inRange ? static_cast<unsigned long long>(n.i) : 0;
            break;
        case Kind::UInt: v = n.u; break;
        case Kind::Float:
            if (std::floor(n.d) != n.d) {
                Error("expected an integer, got " + NumberText(n));
                return false;
            }
            // The upper limit is 2^64, the first double that no longer fits.
            inRange = n.d >= 0.0 && n.d < 18446744073709551616.0;
            v = inRange ? static_cast<unsigned long long>(n.d) : 0;
            break;
        default: Error(std::string("expected a number, got ") + Describe(n.kind)); return false;
    }
    if (!inRange || v > hi) {
        Error("value " + NumberText(n) + " is out of range (0 to " + std::to_string(hi) + ")");
        return false;
    }
    out = v;
    return true;
}

bool JsonReader::Read(float& out) {
    const Node& n = impl_->Current();
    switch (n.kind) {
        case Kind::Null: return true;  // a non-finite number was written: keep what the field holds
        // Integers a float cannot hold are rounded without an error: 16777217 becomes 16777216.
        case Kind::Int: out = static_cast<float>(n.i); return true;
        case Kind::UInt: out = static_cast<float>(n.u); return true;
        case Kind::Float:
            if (!n.flag) {
                Error("value " + NumberText(n) + " is out of range for a float");
                return false;
            }
            out = n.f;
            return true;
        default: Error(std::string("expected a number, got ") + Describe(n.kind)); return false;
    }
}

bool JsonReader::Read(double& out) {
    const Node& n = impl_->Current();
    switch (n.kind) {
        case Kind::Null: return true;  // as for floats
        case Kind::Int: out = static_cast<double>(n.i); return true;
        case Kind::UInt: out = static_cast<double>(n.u); return true;
        case Kind::Float: out = n.d; return true;
        default: Error(std::string("expected a number, got ") + Describe(n.kind)); return false;
    }
}

bool JsonReader::Read(std::string& out) {
    const Node& n = impl_->Current();
    if (n.kind != Kind::String) {
        Error(std::string("expected a string, got ") + Describe(n.kind));
        return false;
    }
    out.assign(impl_->doc.Str(n));
    return true;
}

namespace {

// Checked before the cast to WrapMode, so that the curve never receives a number outside this
// list.
bool IsWrapMode(long long v) { return v == 0 || v == 1 || v == 2 || v == 4 || v == 8; }

}  // namespace

// Members that are absent or of the wrong kind leave their part of out as it was. If "keys" is an
// array, it replaces the old keys as a whole.
void JsonReader::Read(AnimationCurve& out) {
    if (!BeginObject()) return;
    if (EnterMember("keys")) {
        std::size_t n = 0;
        if (BeginArray(n)) {
            std::vector<Keyframe> keys(n);
            auto tangent = [this](const char* key, float& t) {
                // EnterMember pushes a frame only when it returns true, so this early return must
                // not call Leave.
                if (!EnterMember(key)) return;
                // Tested before Read, which would take the null to mean "keep the value" and lose
                // the step.
                if (IsNull()) t = std::numeric_limits<float>::infinity();  // a step, see JsonWriter::Curve
                else Read(t);
                Leave();
            };
            for (std::size_t k = 0; k < n; ++k) {
                EnterElement(k);
                if (BeginObject()) {
                    Json::Detail::Member(*this, "time", keys[k].time);
                    Json::Detail::Member(*this, "value", keys[k].value);
                    tangent("inTangent", keys[k].inTangent);
                    tangent("outTangent", keys[k].outTangent);
                }
                Leave();
            }
            // Evaluate needs time order; hand-written content may list keys in any order.
            std::stable_sort(keys.begin(), keys.end(),
                             [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
            // Assigned only once all keys are read and sorted. Keys with equal times keep their
            // stored order, because the sort is stable.
            out.keys = std::move(keys);
        }
        // Needed even when the value was not an array, because EnterMember has already moved the
        // cursor.
        Leave();
    }
    auto wrap = [this](const char* key, WrapMode& mode) {
        if (!EnterMember(key)) return;
        long long v = 0;
        if (ReadSigned(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            if (IsWrapMode(v)) mode = static_cast<WrapMode>(v);
            else Error("wrap mode " + std::to_string(v) + " is not one of 0, 1, 2, 4, 8");
        }
        Leave();
    };
    wrap("preWrapMode", out.preWrapMode);
    wrap("postWrapMode", out.postWrapMode);
}

// An empty path, or a reader without a resolver, gives Null without an error. The path is filled
// in before the look-up, so the caller has the text even if nothing is found.
JsonReader::Found JsonReader::ReadObjectRef(Object*& out, std::string& path) {
    const Node& n = impl_->Current();
    if (n.kind == Kind::Null) return Found::Null;
    if (n.kind != Kind::String) {
        Error(std::string("expected a path or null, got ") + Describe(n.kind));
        return Found::Failed;
    }
    path.assign(impl_->doc.Str(n));
    if (path.empty() || !resolver_) return Found::Null;
    out = resolver_->ResolveObject(path);
    if (!out) {
        Error("no entity or component at '" + path + "'");
        return Found::Failed;
    }
    return Found::Object;
}

// Follows the same rules as ReadObjectRef; Found::Object here means that the asset was found.
JsonReader::Found JsonReader::ReadAssetRef(std::shared_ptr<Asset>& out, std::string& name) {
    const Node& n = impl_->Current();
    if (n.kind == Kind::Null) return Found::Null;
    if (n.kind != Kind::String) {
        Error(std::string("expected an asset name or null, got ") + Describe(n.kind));
        return Found::Failed;
    }
    name.assign(impl_->doc.Str(n));
    if (name.empty() || !resolver_) return Found::Null;
    out = resolver_->ResolveAsset(name);
    if (!out) {
        Error("no asset named '" + name + "'");
        return Found::Failed;
    }
    return Found::Object;
}

// Only checks the kind. The cursor already rests on the object, so there is no matching Leave for
// this call.
bool JsonReader::BeginObject() {
    const Node& n = impl_->Current();
    if (n.kind == Kind::Object) return true;
    Error(std::string("expected an object, got ") + Describe(n.kind));
    return false;
}

// Searches from the hint and wraps round, so members read in stored order are found at the first
// try. With a, b, c stored and b just read, a look-up of a tries c and then a. An absent key costs
// a full round and is not an error.
bool JsonReader::EnterMember(std::string_view key) {
    Impl& m = *impl_;
    Impl::Frame& top = m.frames.back();
    const Node& obj = m.doc.nodes[top.node];
    if (obj.kind != Kind::Object || obj.b == 0) return false;
    const std::uint64_t h = HashKey(key);
    const std::uint32_t count = obj.b;
    const std::uint32_t start = top.hint < count ? top.hint : 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t member = start + k;
        if (member >= count) member -= count;
        const std::uint32_t keyNode = m.doc.links[obj.a + 2 * member];
        const Node& kn = m.doc.nodes[keyNode];
        if (kn.u == h && m.doc.Str(kn) == key) {
            // Set before Push, which can reallocate frames and leave top pointing at freed memory.
            top.hint = member + 1;
            m.Push(m.doc.links[obj.a + 2 * member + 1], keyNode, 0);
            return true;
        }
    }
    return false;
}

std::size_t JsonReader::MemberCount() const {
    const Node& n = impl_->Current();
    return n.kind == Kind::Object ? n.b : 0;
}

// The view points into the document, so it ends with the next Parse.
std::string_view JsonReader::MemberKey(std::size_t i) const {
    const Impl& m = *impl_;
    const Node& n = m.Current();
    if (n.kind != Kind::Object || i >= n.b) return {};
    return m.doc.Str(m.doc.nodes[m.doc.links[n.a + 2 * i]]);
}

// Pushes a frame even for a bad index, so the caller's Leave stays matched. Unlike EnterMember, it
// does not move the hint.
void JsonReader::EnterMemberAt(std::size_t i) {
    Impl& m = *impl_;
    const Node& n = m.Current();
    if (n.kind != Kind::Object || i >= n.b) {
        m.Push(0, kNone, static_cast<std::uint32_t>(i));  // misuse: a null
        return;
    }
    m.Push(m.doc.links[n.a + 2 * i + 1], m.doc.links[n.a + 2 * i], 0);
}

// On failure count is left as it was, so it may be used only after true.
bool JsonReader::BeginArray(std::size_t& count) {
    const Node& n = impl_->Current();
    if (n.kind == Kind::Array) {
        count = n.b;
        return true;
    }
    Error(std::string("expected an array, got ") + Describe(n.kind));
    return false;
}

void JsonReader::EnterElement(std::size_t i) {
    Impl& m = *impl_;
    const Node& n = m.Current();
    if (n.kind != Kind::Array || i >= n.b) {
        m.Push(0, kNone, static_cast<std::uint32_t>(i));  // misuse: a null
        return;
    }
    m.Push(m.doc.links[n.a + i], kNone, static_cast<std::uint32_t>(i));
}

void JsonReader::Leave() {
    // The root frame stays, so one Leave too many does no harm to the cursor.
    if (impl_->frames.size() > 1) impl_->frames.pop_back();
}

// Builds a failed result from the text alone, apart from the errors a reader has collected.
Json::Result Json::Detail::Failure(const char* what) {
    Result res;
    res.ok = false;
    res.error = std::string("reading stopped: ") + what;
    return res;
}

}  // namespace Engine
