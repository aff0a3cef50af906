#include "engine/content/ContentReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <simdjson.h>

#include "engine/content/JsonPath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Thrown inside the reader only; Parse turns it into its result.
struct Refusal {
    // Empty when the message names the place itself, as the one for nesting does.
    std::string path;
    std::string message;
};

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024u * 1024u;
    // Whole mebibytes are shortened: 2097152 gives "2 MiB", while 1500 gives "1500 bytes".
    if (bytes % kMiB == 0) return fmt::format("{} MiB", bytes / kMiB);
    return fmt::format("{} bytes", bytes);
}

std::string TooLarge(std::size_t limit) { return fmt::format("the file is larger than {}", SizeText(limit)); }

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    std::size_t lineStart = 0;
    // At offset 0 the search position `offset - 1` would wrap around. Searching from one before
    // the offset also keeps a newline on the line that it ends.
    if (offset > 0) {
        const std::size_t newline = text.rfind('\n', offset - 1);
        if (newline != std::string_view::npos) lineStart = newline + 1;
    }
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

std::string NotJsonAt(std::string_view text, std::size_t offset, std::string_view what) {
    return fmt::format("not valid JSON at {}: {}", LineAndColumn(text, offset), what);
}

// The end of the string that opens at `quote`, or npos when it never closes.
std::size_t StringEnd(const char* p, std::size_t n, std::size_t quote) {
    // Jumps from quote to quote and counts the backslashes right before each. An even count
    // escapes only the backslashes themselves, so the quote closes the string; an odd count means
    // the quote is escaped and the search goes on. One backslash before the quote continues, two
    // end the string.
    std::size_t i = quote + 1;
    while (i < n) {
        const void* found = std::memchr(p + i, '"', n - i);
        if (!found) return std::string_view::npos;
        const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - p);
        std::size_t backslashes = 0;
        while (close - backslashes > quote + 1 && p[close - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return close;
        i = close + 1;
    }
    return std::string_view::npos;
}

// Comments become spaces (newlines stay), so lines and columns still match the file. Only
// a '/' followed by '/' or '*' can start one, and most files have none: then nothing is
// scanned. Returns where a block comment opens that never closes.
std::optional<std::size_t> BlankComments(char* p, std::size_t n) {
    // A cheap test that may say yes too often: a slash pair inside a string also counts, and the
    // full scan below then finds nothing to blank. The search stops one byte short of the end, so
    // that `p[k + 1]` stays inside the text.
    const auto mayHaveComment = [&] {
        for (std::size_t i = 0; i + 1 < n;) {
            const void* slash = std::memchr(p + i, '/', n - 1 - i);
            if (!slash) return false;
            const auto k = static_cast<std::size_t>(static_cast<const char*>(slash) - p);
            if (p[k + 1] == '/' || p[k + 1] == '*') return true;
            i = k + 1;
        }
        return false;
    };
    if (n < 2 || !mayHaveComment()) return std::nullopt;
    std::size_t i = 0;
    while (i < n) {
        const char ch = p[i];
        // Strings are stepped over whole, so the slashes in "a//b" are kept as text.
        if (ch == '"') {
            const std::size_t end = StringEnd(p, n, i);
            if (end == std::string_view::npos) return std::nullopt;  // the parser names the unclosed text
            i = end + 1;
        } else if (ch == '/' && i + 1 < n && p[i + 1] == '/') {
            while (i < n && p[i] != '\n') p[i++] = ' ';
        } else if (ch == '/' && i + 1 < n && p[i + 1] == '*') {
            const std::size_t open = i;
            const char* close = nullptr;
            for (std::size_t k = i + 2; k + 1 < n; ++k) {
                if (p[k] == '*' && p[k + 1] == '/') {
                    close = p + k;
                    break;
                }
            }
            // The text is left as it is from here on; the caller stops at this offset and does not
            // parse.
            if (!close) return open;
            const std::size_t end = static_cast<std::size_t>(close - p) + 2;
            for (; i < end; ++i) {
                if (p[i] != '\n') p[i] = ' ';
            }
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// Where the container that passes `maxDepth` opens (comments are blanked by now).
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // Brackets inside strings are skipped. With `maxDepth` 2, "[[[1]]]" gives offset 2, the third
    // bracket. The size of the text means that the limit was not passed, or that an unclosed
    // string ended the search first.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            const std::size_t end = StringEnd(text.data(), text.size(), i);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string TooDeep(std::string_view text, int maxDepth) {
    return fmt::format("values nested deeper than {} levels at {}", maxDepth, LineAndColumn(text, TooDeepAt(text, maxDepth)));
}

// The length of a valid UTF-8 sequence at p[0], or 0.
std::size_t Utf8Length(const unsigned char* p, std::size_t n) {
    // Reads p[0] without a check, so `n` must be at least 1. The lead byte fixes the length and
    // narrows the range of the second byte; the remaining bytes need only be in 0x80..0xBF.
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
    // character.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        // A smaller second byte after 0xF0 would be an overlong form, as after 0xE0 above; one
        // over 0x8F after 0xF4 would pass U+10FFFF.
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length > n) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    }
    return length;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned HexValue(const char* p) {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = p[k];
        // Expects four digits already passed by IsHex, so anything above '9' is a letter; setting
        // bit 0x20 makes it lower case. "00e9" gives 14 * 16 + 9 = 233.
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

struct Problem {
    // Byte offset into the blanked text, turned into a line and column only when the message is
    // made.
    std::size_t at;
    std::string what;
};

// The first fault in the text's strings or its encoding, for the parser's errors that
// carry no place.
std::optional<Problem> FindTextProblem(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Outside strings only the encoding is checked, one sequence at a time. An opening quote
    // switches to the inner loop, which also checks control characters and escapes until the
    // closing quote.
    for (std::size_t i = 0; i < n;) {
        const std::size_t length = Utf8Length(bytes + i, n - i);
        if (length == 0) return Problem{i, "bytes that are not UTF-8 text"};
        if (text[i] != '"') {
            i += length;
            continue;
        }
        const std::size_t open = i++;
        for (;;) {
            // Blames the opening quote, since the end of the text would say little about which
            // string was left open.
            if (i >= n) return Problem{open, "text that is never closed (a missing '\"')"};
            const char c = text[i];
            if (c == '"') {
                ++i;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Problem{i, "a control character inside text; write it escaped, as \\n or \\u0009"};
            if (c == '\\') {
                const char e = i + 1 < n ? text[i + 1] : '\0';
                if (e == 'u') {
                    if (i + 6 > n || !std::all_of(text.begin() + i + 2, text.begin() + i + 6, IsHex))
                        return Problem{i, "a \\u escape needs four hexadecimal digits"};
                    const unsigned unit = HexValue(text.data() + i + 2);
                    // A high surrogate, 0xD800..0xDBFF, stands for a character only together with
                    // a low one, 0xDC00..0xDFFF, written right after it. The length test comes
                    // first, so that the twelve bytes of both escapes can be read.
                    const bool pairFollows = i + 12 <= n && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                                             std::all_of(text.begin() + i + 8, text.begin() + i + 12, IsHex) &&
                                             HexValue(text.data() + i + 8) >= 0xDC00 && HexValue(text.data() + i + 8) <= 0xDFFF;
                    if ((unit >= 0xD800 && unit <= 0xDBFF && !pairFollows) || (unit >= 0xDC00 && unit <= 0xDFFF))
                        return Problem{i, "a \\u escape that is half of a character pair"};
                    // A pair is consumed as a whole, 12 bytes; were only 6 skipped, its second
                    // half would come up next and be refused as a lone low surrogate.
                    i += unit >= 0xD800 && unit <= 0xDBFF ? 12 : 6;
                    continue;
                }
                if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos || e == '\0')
                    return Problem{i, fmt::format("an unknown escape \\{} in text", e)};
                i += 2;
                continue;
            }
            const std::size_t inner = Utf8Length(bytes + i, n - i);
            if (inner == 0) return Problem{i, "bytes that are not UTF-8 text"};
            i += inner;
        }
    }
    return std::nullopt;
}

// Skips every value as the streaming parser reads it, to learn where the text goes wrong:
// the tree parser says what is wrong but not where. The walk goes no deeper than the
// reader's limit (each level is a call), so a file of a million '[' cannot exhaust the
// stack; past the limit it gives up, and the caller reports the nesting instead.
class FaultFinder {
public:
    explicit FaultFinder(int maxDepth) : maxDepth_(maxDepth) {}

    // `text` is followed by the parser's padding. Nothing when the text reads whole or the
    // fault lies deeper than the limit.
    std::optional<std::size_t> Find(std::string_view text) {
        namespace od = simdjson::ondemand;
        od::parser parser;
        // Room past the limit, so the parser itself never sees the walk reach its own bound.
        if (parser.allocate(std::max<std::size_t>(text.size(), 64), static_cast<std::size_t>(maxDepth_) + 8)) return std::nullopt;
        od::document doc;
        if (parser.iterate(text.data(), text.size(), text.size() + simdjson::SIMDJSON_PADDING).get(doc)) return std::nullopt;
        bool scalar = false;
        if (!doc.is_scalar().get(scalar) && scalar) return FirstToken(text);
        od::value root;
        bool ok = !doc.get_value().get(root) && Skip(root, 0);
        if (tooDeep_) return std::nullopt;
        const char* at = nullptr;
        // After a whole value, anything but the end is left over.
        if (doc.current_location().get(at) != simdjson::SUCCESS) return ok ? std::nullopt : std::optional(text.size());
        return static_cast<std::size_t>(at - text.data());
    }

private:
    static std::size_t FirstToken(std::string_view text) {
        const std::size_t at = text.find_first_not_of(" \t\r\n");
        return at == std::string_view::npos ? text.size() : at;
    }

    // `depth`: the containers around `value`.
    bool Skip(simdjson::ondemand::value value, int depth) {
        namespace od = simdjson::ondemand;
        od::json_type type;
        if (value.type().get(type)) return false;
        if ((type == od::json_type::object || type == od::json_type::array) && depth + 1 > maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        switch (type) {
            case od::json_type::object: {
                od::object object;
                if (value.get_object().get(object)) return false;
                for (auto field : object) {
                    std::string_view key;
                    od::value inner;
                    if (field.unescaped_key().get(key) || field.value().get(inner) || !Skip(inner, depth + 1)) return false;
                }
                return true;
            }
            case od::json_type::array: {
                od::array array;
                if (value.get_array().get(array)) return false;
                for (auto element : array) {
                    od::value inner;
                    if (element.get(inner) || !Skip(inner, depth + 1)) return false;
                }
                return true;
            }
            case od::json_type::string: {
                std::string_view s;
                return !value.get_string().get(s);
            }
            case od::json_type::number: {
                od::number number;
                return !value.get_number().get(number);
            }
            case od::json_type::boolean: {
                bool b;
                return !value.get_bool().get(b);
            }
            case od::json_type::null: {
                bool null = false;
                return !value.is_null().get(null) && null;
            }
        }
        return false;
    }

    int maxDepth_;
    bool tooDeep_ = false;
};

// Tells a well-formed number that cannot be held from text that is no number: "1e999" passes,
// "012" fails because nothing but a fraction or exponent may follow a leading zero.
bool IsJsonNumber(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    // Leftover characters mean that only the beginning was a number, as in "12x".
    return i == t.size();
}

// "'}'", "end of the text", "'truex'": what stands at `at`.
std::string TokenAt(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) return "end of the text";
    const std::size_t end = text.find_first_of(" \t\r\n,:[]{}\"", at);
    // A delimiter at `at` is a token of its own, hence the length 1. Longer words are cut at 40
    // bytes to keep the message short.
    const std::size_t length =
        end == at ? 1 : std::min<std::size_t>(end == std::string_view::npos ? text.size() - at : end - at, 40);
    return fmt::format("'{}'", text.substr(at, length));
}

// Unlike TokenAt, it skips no white space and adds no quotes, so the result can go to
// IsJsonNumber. It is empty when a delimiter stands at `at`.
std::string BareToken(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of(" \t\r\n,:[]{}\"", at);
    return std::string(text.substr(at, std::min<std::size_t>(end == std::string_view::npos ? text.size() - at : end - at, 40)));
}

std::string DescribeFault(simdjson::error_code code, std::string_view text, std::size_t at) {
    // The parser uses one code for malformed and for unrepresentable numbers, so the token's
    // grammar decides which message fits.
    if (code == simdjson::NUMBER_ERROR) {
        const std::string token = BareToken(text, at);
        if (IsJsonNumber(token)) return fmt::format("the number {} is out of range", token);
        return fmt::format("'{}' is not a number", token);
    }
    if (code == simdjson::T_ATOM_ERROR || code == simdjson::F_ATOM_ERROR || code == simdjson::N_ATOM_ERROR)
        return fmt::format("expected true, false or null, found {}", TokenAt(text, at));
    return fmt::format("unexpected {}", TokenAt(text, at));
}

// Read in file order, the first fault wins: nesting past the limit before the text goes
// wrong is reported as that.
std::string SyntaxError(std::string_view text, simdjson::error_code code, int maxDepth) {
    if (code == simdjson::EMPTY) return "not valid JSON: the file holds no value";
    std::optional<Problem> fault;
    if (code == simdjson::UTF8_ERROR || code == simdjson::UNCLOSED_STRING || code == simdjson::UNESCAPED_CHARS ||
        code == simdjson::STRING_ERROR)
        fault = FindTextProblem(text);
    if (!fault) {
        if (const auto at = FaultFinder(maxDepth).Find(text)) fault = Problem{*at, DescribeFault(code, text, *at)};
    }
    const std::size_t deep = TooDeepAt(text, maxDepth);
    if (deep < text.size() && (!fault || deep < fault->at)) return TooDeep(text, maxDepth);
    if (!fault) return fmt::format("not valid JSON: {}", simdjson::error_message(code));
    return NotJsonAt(text, fault->at, fault->what);
}

// The parser's buffers are about fourteen times the file, written anew by every parse:
// fresh ones for each file cost more in page faults and cold memory than the parse
// itself. A thread keeps one parser for files up to this size (many times the largest
// scene the game ships); a larger file gets buffers of its own, freed after it.
constexpr std::size_t kKeptParserBytes = 4u * 1024u * 1024u;

simdjson::dom::parser* ParserFor(std::size_t size, std::optional<simdjson::dom::parser>& own) {
    if (size > kKeptParserBytes) return &own.emplace();
    thread_local simdjson::dom::parser kept;
    return &kept;
}

// Grows the buffers only: a kept parser reallocates them when asked for any other size.
bool Prepare(simdjson::dom::parser& parser, std::size_t size, std::size_t maxDepth) {
    const std::size_t capacity = std::max<std::size_t>(size, 64);
    if (parser.capacity() >= capacity && parser.max_depth() == maxDepth) return true;
    return !parser.allocate(std::max(capacity, parser.capacity()), maxDepth);
}

}  // namespace

// Copies the parsed tree into the document's flat form, checking what the parser leaves
// to us: nesting, keys written twice and the number of listed objects.
class ContentReader::Builder {
public:
    Builder(ContentDocument& doc, const ContentLimits& limits, std::string_view text) : doc_(doc), limits_(limits), text_(text) {}

    void Root(element root) {
        // The root is a Holder, so lists directly under its listed keys count.
        Add(root, {}, false, 0, Role::Holder);
        // Handed over only after the whole walk, as a refusal leaves by exception.
        doc_.listed_ = listed_;
    }

private:
    using Node = ContentDocument::Node;
    using Kind = ContentDocument::Kind;

    // Holder: an object whose lists under the listed keys count; List: such a list;
    // Listed: a counted object, which holds lists of its own.
    enum class Role : std::uint8_t { Plain, Holder, List };

    // One open container. The frames exist to spell out a path when something is refused, so no
    // path text is built while a file reads well.
    struct Frame {
        std::uint32_t node;
        std::string_view key;     // objects: the member being read
        std::uint32_t index = 0;  // arrays: the element being read
    };

    // One value, a container with everything inside it.
    void Add(element e, std::string_view key, bool hasKey, int depth, Role role) {
        // The node is added before its contents, which gives the file order that the document's
        // walks rely on: the first child of a container is at its index + 1.
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        Node& n = doc_.nodes_.emplace_back();
        if (hasKey) {
            // `n` stays valid here and in SetScalar because Store touches only the text buffer.
            // Adding children may move the nodes, so containers are passed on by index.
            n.keyOffset = Store(key);
            n.keyLength = static_cast<std::uint32_t>(key.size());
        }
        switch (e.type()) {
            case element_type::OBJECT:
                AddObject(index, e.get_object().value_unsafe(), depth, role == Role::Holder);
                break;
            case element_type::ARRAY:
                AddArray(index, e.get_array().value_unsafe(), depth, role == Role::List);
                break;
            default:
                SetScalar(n, e);
                break;
        }
        // Looked up again, since `n` may dangle by now. Everything added since belongs to this
        // value, so the current end of the list is where its next sibling will be.
        doc_.nodes_[index].next = static_cast<std::uint32_t>(doc_.nodes_.size());
    }

    void SetScalar(Node& n, element e) {
        switch (e.type()) {
            case element_type::STRING: {
                // The switch has already settled the type, so the unchecked access cannot meet an
                // error.
                const std::string_view s = e.get_string().value_unsafe();
                n.kind = Kind::String;
                n.textOffset = Store(s);
                n.size = static_cast<std::uint32_t>(s.size());
                // Makes the reference target the member of the union in use, at zero until
                // Remember fills it in.
                n.resolved = {0, 0};
                break;
            }
            case element_type::INT64:
                n.kind = Kind::Int;
                n.integer = e.get_int64().value_unsafe();
                break;
            case element_type::UINT64:
                n.kind = Kind::Unsigned;
                n.unsignedValue = e.get_uint64().value_unsafe();
                break;
            case element_type::DOUBLE:
                n.kind = Kind::Float;
                n.number = e.get_double().value_unsafe();
                break;
            case element_type::BOOL:
                n.kind = Kind::Bool;
                n.boolean = e.get_bool().value_unsafe();
                break;
            default:
                break;  // null
        }
    }

    // Scalars are filled in place; only containers go a level deeper.
    void AddMember(element e, std::string_view key, bool hasKey, int depth, Role role) {
        const element_type type = e.type();
        if (type == element_type::OBJECT || type == element_type::ARRAY) return Add(e, key, hasKey, depth, role);
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        Node& n = doc_.nodes_.emplace_back();
        if (hasKey) {
            n.keyOffset = Store(key);
            n.keyLength = static_cast<std::uint32_t>(key.size());
        }
        SetScalar(n, e);
        // Nothing lies inside a scalar, so the next value follows directly.
        n.next = index + 1;
    }

    void AddObject(std::uint32_t index, simdjson::dom::object object, int depth, bool holdsLists) {
        // Checked before the frame is pushed or any member read, which also bounds the recursion.
        Enter(depth);
        doc_.nodes_[index].kind = Kind::Object;
        frames_.push_back({index, {}, 0});
        std::uint32_t count = 0;
        std::uint64_t seen = 0;  // a bit per key shape: only a repeated shape can be a repeated key
        bool maybeTwice = false;
        for (const simdjson::dom::key_value_pair member : object) {
            frames_.back().key = member.key;
            const std::uint64_t shape = KeyShape(member.key);
            // Equal keys share a bit, so a clear bit proves that the key is new. Different keys
            // may share one too, hence only "maybe": the exact comparison runs once, after the
            // last member.
            maybeTwice = maybeTwice || (seen & shape) != 0;
            seen |= shape;
            // The role reaches only arrays directly in a Holder. Other members become Plain, and
            // so does all that is inside them, so a list under a listed key deeper down in one is
            // not counted.
            const bool list = holdsLists && member.value.is_array() && IsListKey(member.key);
            AddMember(member.value, member.key, true, depth + 1, list ? Role::List : Role::Plain);
            ++count;
        }
        doc_.nodes_[index].size = count;
        // Runs while this object's frame is still on the stack, as the refusal's path is made from
        // the frames.
        if (maybeTwice) RefuseKeysWrittenTwice(index, count);
        frames_.pop_back();
    }

    void AddArray(std::uint32_t index, simdjson::dom::array array, int depth, bool listsObjects) {
        Enter(depth);
        doc_.nodes_[index].kind = Kind::Array;
        frames_.push_back({index, {}, 0});
        std::uint32_t count = 0;
        for (const element e : array) {
            // Kept current before the element is read, so that a refusal inside it names the right
            // index.
            frames_.back().index = count;
            Role role = Role::Plain;
            if (listsObjects && e.is_object()) {
                // Raised before it is compared: with a limit of 2 the third object is refused, and
                // the path through all frames names that object.
                if (++listed_ > limits_.maxListed)
                    Refuse(Path(frames_.size()), fmt::format("more than {} objects", limits_.maxListed));
                // A counted object may hold counted lists itself, so objects nested through listed
                // keys all add to the same total.
                role = Role::Holder;
            }
            AddMember(e, {}, false, depth + 1, role);
            ++count;
        }
        doc_.nodes_[index].size = count;
        frames_.pop_back();
    }

    // Maps a key to one of 64 bits by its length, first and last byte. "id" gives 2 * 7 + 105 +
    // 100 * 3 = 419, and 419 & 63 is bit 35. The empty key gets bit 0, as it has no first or last
    // byte to read.
    static std::uint64_t KeyShape(std::string_view key) {
        const unsigned h = key.empty() ? 0u
                                       : static_cast<unsigned>(key.size()) * 7u + static_cast<unsigned char>(key.front()) +
                                             static_cast<unsigned char>(key.back()) * 3u;
        return std::uint64_t{1} << (h & 63u);
    }

    void Enter(int depth) {
        // The root has depth 0, so a limit of 2 admits containers at depths 0 and 1, the same rule
        // as in TooDeepAt. No path is given because the message holds line and column.
        if (depth >= limits_.maxDepth) Refuse({}, TooDeep(text_, limits_.maxDepth));
    }

    bool IsListKey(std::string_view key) const {
        // A `maxListed` of 0 turns the counting off.
        return limits_.maxListed > 0 &&
               std::find(limits_.listKeys.begin(), limits_.listKeys.end(), key) != limits_.listKeys.end();
    }

    std::uint32_t Store(std::string_view s) {
        const auto offset = static_cast<std::uint32_t>(doc_.textSize_);
        // Does no bounds check: the buffer is as long as the file, and keys and strings do not
        // grow when unescaped. ParsePadded has to allocate it before the Builder runs.
        std::memcpy(doc_.text_.get() + offset, s.data(), s.size());
        doc_.textSize_ += s.size();
        return offset;
    }

    std::string_view KeyOf(std::uint32_t node) const {
        const Node& n = doc_.nodes_[node];
        return doc_.Text(n.keyOffset, n.keyLength);
    }

    // Finds the earliest member whose key was already used. With the keys x, y, x, y both branches
    // name x, whose second writing comes first.
    void RefuseKeysWrittenTwice(std::uint32_t object, std::uint32_t count) {
        if (count < 2) return;
        const auto& nodes = doc_.nodes_;
        const std::uint32_t first = object + 1;
        const auto end = static_cast<std::uint32_t>(nodes.size());  // the object is still open
        const auto same = [&](std::uint32_t a, std::uint32_t b) {
            return nodes[a].keyLength == nodes[b].keyLength &&
                   std::memcmp(doc_.text_.get() + nodes[a].keyOffset, doc_.text_.get() + nodes[b].keyOffset,
                               nodes[a].keyLength) == 0;
        };
        // Up to this count the pairs are few, at most 16 * 15 / 2 = 120, and comparing them needs
        // no allocation. Larger objects are sorted so that the cost does not grow with the square
        // of the count.
        constexpr std::uint32_t kPairwise = 16;
        std::optional<std::string_view> twice;
        if (count <= kPairwise) {
            // Starts at the second member and compares each with those before it, so the first
            // match is the earliest repetition.
            for (std::uint32_t a = nodes[first].next; a < end && !twice; a = nodes[a].next) {
                for (std::uint32_t b = first; b < a; b = nodes[b].next) {
                    if (same(a, b)) {
                        twice = KeyOf(a);
                        break;
                    }
                }
            }
        } else {
            // Sorted by key, then by place: the earliest second writing is the one to name.
            std::vector<std::pair<std::string_view, std::uint32_t>> keys;
            keys.reserve(count);
            for (std::uint32_t a = first; a < end; a = nodes[a].next) keys.emplace_back(KeyOf(a), a);
            std::sort(keys.begin(), keys.end());
            std::uint32_t earliest = end;
            for (std::size_t k = 1; k < keys.size(); ++k) {
                // Within a run of equal keys the places ascend, so each entry equal to its
                // predecessor is a repetition; the smallest place among them wins.
                if (keys[k].first == keys[k - 1].first && keys[k].second < earliest) earliest = keys[k].second;
            }
            if (earliest != end) twice = KeyOf(earliest);
        }
        if (!twice) return;
        // The innermost frame holds the last member read, not necessarily the repeated one, so it
        // is left out and the repeated key is appended instead.
        std::string path = Path(frames_.size() - 1);
        content::AppendKey(path, *twice);
        Refuse(std::move(path), fmt::format("the key {} is written twice", content::Quote(*twice)));
    }

    // The path through the first `frames` open containers.
    std::string Path(std::size_t frames) const {
        std::string path;
        for (std::size_t i = 0; i < frames; ++i) {
            // The node's kind tells which half of the frame is in use, the key or the index.
            if (doc_.nodes_[frames_[i].node].kind == Kind::Object) {
                content::AppendKey(path, frames_[i].key);
            } else {
                content::AppendIndex(path, frames_[i].index);
            }
        }
        return path;
    }

    // The exception unwinds the whole recursion at once, and ParsePadded turns it into a
    // LoadError.
    [[noreturn]] static void Refuse(std::string path, std::string message) { throw Refusal{std::move(path), std::move(message)}; }

    ContentDocument& doc_;
    const ContentLimits& limits_;
    // The text after blanking, needed only to find the line and column of a nesting fault.
    std::string_view text_;
    // The open containers, outermost first; each is pushed on entering and popped on leaving.
    std::vector<Frame> frames_;
    std::size_t listed_ = 0;
};

std::optional<LoadError> ContentReader::Parse(std::string_view text, const std::string& file, ContentDocument& out) const {
    // Emptied first, so that a failure leaves nothing of an earlier file behind.
    out = ContentDocument();
    if (text.size() > limits_.maxBytes) return LoadError{file, "", TooLarge(limits_.maxBytes)};
    // A copy, because blanking writes into the text and the parser reads past its end into the
    // padding.
    simdjson::padded_string padded(text.data(), text.size());
    if (padded.data() == nullptr) return LoadError{file, "", "not enough memory to read the file"};
    return ParsePadded(padded.data(), text.size(), file, out);
}

std::optional<LoadError> ContentReader::ParsePadded(char* data, std::size_t size, const std::string& file,
                                                    ContentDocument& out) const {
    if (const auto open = BlankComments(data, size))
        return LoadError{file, "", NotJsonAt({data, size}, *open, "a comment opened with /* is never closed")};

    std::optional<simdjson::dom::parser> ownParser;
    simdjson::dom::parser* parser = ParserFor(size, ownParser);
    // Deeper than the limit, so that the walk below finds the place and says so itself.
    if (!Prepare(*parser, size, static_cast<std::size_t>(limits_.maxDepth) + 2))
        return LoadError{file, "", "not enough memory to read the file"};
    element root;
    const simdjson::error_code code = parser->parse(data, size, false).get(root);
    const std::string_view text(data, size);
    if (code == simdjson::DEPTH_ERROR) return LoadError{file, "", TooDeep(text, limits_.maxDepth)};
    if (code != simdjson::SUCCESS) return LoadError{file, "", SyntaxError(text, code, limits_.maxDepth)};

    // A node per value takes about one per 16 bytes of a typical file; text never outgrows it.
    out.nodes_.reserve(size / 16 + 1);
    out.text_ = std::make_unique_for_overwrite<char[]>(size + 1);
    try {
        Builder(out, limits_, text).Root(root);
    } catch (Refusal& refusal) {
        out = ContentDocument();
        return LoadError{file, std::move(refusal.path), std::move(refusal.message)};
    }
    return std::nullopt;
}

std::optional<LoadError> ContentReader::CheckFile(const fs::path& path, const std::string& shown, std::uintmax_t& size) const {
    // The overloads that take an error code do not throw for file system errors, so a failure
    // comes back as a LoadError.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return LoadError{shown, "", "no such file"};
    if (!fs::is_regular_file(status)) return LoadError{shown, "", "not a file"};
    size = fs::file_size(path, ec);
    if (ec) return LoadError{shown, "", fmt::format("cannot read the file: {}", ec.message())};
    // Checked before the caller allocates, so an oversized file costs no buffer.
    if (size > limits_.maxBytes) return LoadError{shown, "", TooLarge(limits_.maxBytes)};
    return std::nullopt;
}

std::optional<LoadError> ContentReader::ReadFile(const fs::path& path, const std::string& shown, ContentDocument& out) const {
    out = ContentDocument();
    std::uintmax_t size = 0;
    if (auto error = CheckFile(path, shown, size)) return error;
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadError{shown, "", "cannot read the file"};
    // Straight into the parser's padded buffer; a file that grew since it was measured is
    // read only as far as it was.
    simdjson::padded_string padded(static_cast<std::size_t>(size));
    if (padded.data() == nullptr) return LoadError{shown, "", "not enough memory to read the file"};
    in.read(padded.data(), static_cast<std::streamsize>(size));
    // A file that has become shorter sets the fail and end bits but not the bad bit, so it passes
    // here, and gcount below gives the length actually read.
    if (in.bad()) return LoadError{shown, "", "cannot read the file"};
    return ParsePadded(padded.data(), static_cast<std::size_t>(in.gcount()), shown, out);
}

}  // namespace engine
