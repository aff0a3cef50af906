/*
 * Turns JSON text into flat arrays and reads them back through light views. Parse runs the parser
 * over a Builder, which appends one node per value as it arrives and writes a container's child
 * slots when that container closes, so inner containers get their slots before outer ones. Node 0
 * is the root. A Value is only a document pointer and a node index, so it must not be used after a
 * new Parse, DropStructure or the end of the document. Keep makes the json copies that survive
 * DropStructure.
 */
#include "engine/scene/ContentDocument.h"

#include "engine/scene/FieldTraits.h"

namespace engine {

// Turns the parser's events into nodes. Children are gathered while their container is
// open and laid out together when it closes, so a container's slots are contiguous.
class ContentDocument::Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Builder(ContentDocument& doc, int maxDepth) : doc_(doc), maxDepth_(static_cast<std::size_t>(maxDepth)) {}

    bool null() override { return Add(Node{}); }
    bool boolean(bool value) override {
        Node n;
        n.kind = Kind::Bool;
        n.boolean = value;
        return Add(n);
    }
    bool number_integer(number_integer_t value) override {
        Node n;
        n.kind = Kind::Int;
        n.integer = value;
        return Add(n);
    }
    // The parser reports a whole number without a minus sign here, so 5 is stored as Unsigned and
    // -5 as Int.
    bool number_unsigned(number_unsigned_t value) override {
        Node n;
        n.kind = Kind::Unsigned;
        n.unsignedValue = value;
        return Add(n);
    }
    bool number_float(number_float_t value, const string_t&) override {
        Node n;
        n.kind = Kind::Float;
        n.number = value;
        return Add(n);
    }
    bool string(string_t& value) override {
        Node n;
        n.kind = Kind::String;
        const Span s = Store(value);
        n.first = s.offset;
        n.count = s.length;
        return Add(n);
    }
    bool binary(binary_t&) override { return false; }  // JSON text has none
    bool start_object(std::size_t) override { return Open(Kind::Object); }
    bool key(string_t& key) override {
        // Waits here until its value arrives; Add then pairs the two, before a nested object can
        // overwrite it.
        key_ = Store(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }

    const std::string& error() const { return error_; }
    bool tooDeep() const { return tooDeep_; }

private:
    struct Open_ {
        std::uint32_t node;
        std::size_t firstPending;
    };
    struct Pending {
        std::uint32_t node;
        Span key;
    };

    Span Store(const std::string& text) {
        const Span s{static_cast<std::uint32_t>(doc_.text_.size()), static_cast<std::uint32_t>(text.size())};
        doc_.text_ += text;
        return s;
    }
    bool Add(const Node& node) {
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        doc_.nodes_.push_back(node);
        if (!open_.empty()) pending_.push_back({index, key_});
        return true;
    }
    bool Open(Kind kind) {
        // With maxDepth 2, [[1]] passes and the third bracket of [[[1]]] stops the parse.
        if (open_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        Node n;
        n.kind = kind;
        Add(n);
        // Noted after the container has joined its parent's pending children, so it does not count
        // itself as a child.
        open_.push_back({static_cast<std::uint32_t>(doc_.nodes_.size() - 1), pending_.size()});
        return true;
    }
    // Moves the children gathered since the container opened into consecutive slots. For
    // {"a":1,"b":[2,3]} the array closes first, with nodes 1 to 4 pending and firstPending 2, so
    // nodes 3 and 4 fill slots 0 and 1. Pending shrinks back to nodes 1 and 2, which fill slots 2
    // and 3 when the object closes.
    bool Close() {
        const Open_ frame = open_.back();
        open_.pop_back();
        Node& n = doc_.nodes_[frame.node];
        n.first = static_cast<std::uint32_t>(doc_.slots_.size());
        n.count = static_cast<std::uint32_t>(pending_.size() - frame.firstPending);
        for (std::size_t i = frame.firstPending; i < pending_.size(); ++i) {
            doc_.slots_.push_back(pending_[i].node);
            doc_.keys_.push_back(pending_[i].key);
        }
        pending_.resize(frame.firstPending);
        return true;
    }

    ContentDocument& doc_;
    std::size_t maxDepth_;
    bool tooDeep_ = false;
    std::vector<Open_> open_;
    std::vector<Pending> pending_;
    Span key_;
    std::string error_;
};

std::optional<ContentDocument::ParseError> ContentDocument::Parse(std::string_view text, int maxDepth) {
    nodes_.clear();
    slots_.clear();
    keys_.clear();
    text_.clear();
    kept_.clear();
    // Rough guesses that only save regrowth: 1200 bytes of text reserve 100 nodes and 400 bytes.
    nodes_.reserve(text.size() / 12);
    text_.reserve(text.size() / 3);
    Builder builder(*this, maxDepth);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                              nlohmann::json::input_format_t::json, /*strict=*/true,
                                              /*ignore_comments=*/true);
    // Tested first because a stop for depth also makes sax_parse return false, and without a
    // parser message.
    if (builder.tooDeep()) return ParseError{"", true};
    if (!ok) return ParseError{builder.error().empty() ? std::string("unreadable JSON") : builder.error(), false};
    return std::nullopt;
}

// A deque does not move its elements when one is appended, so references returned earlier stay
// valid.
const nlohmann::json& ContentDocument::Keep(Value value) { return kept_.emplace_back(value.ToJson()); }

// Swapping with an empty temporary gives the memory back, which clear() need not do.
void ContentDocument::DropStructure() {
    std::vector<Node>().swap(nodes_);
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<Span>().swap(keys_);
    std::string().swap(text_);
}

double ContentDocument::Value::number() const {
    switch (kind()) {
        case Kind::Int: return static_cast<double>(node().integer);
        case Kind::Unsigned: return static_cast<double>(node().unsignedValue);
        case Kind::Float: return node().number;
        default: return 0;
    }
}

std::string_view ContentDocument::Value::str() const {
    return is_string() ? doc_->Text({node().first, node().count}) : std::string_view{};
}

// No bounds check: i must be below size(), or the slot belongs to another container or to none.
ContentDocument::Value ContentDocument::Value::operator[](std::size_t i) const {
    return Value(doc_, doc_->slots_[node().first + i]);
}

ContentDocument::Value::Member ContentDocument::Value::member(std::size_t i) const {
    const std::size_t slot = node().first + i;
    return {doc_->Text(doc_->keys_[slot]), Value(doc_, doc_->slots_[slot])};
}

std::optional<ContentDocument::Value> ContentDocument::Value::find(std::string_view key) const {
    if (!is_object()) return std::nullopt;
    // Walks back from the end so the last duplicate wins: {"a":1,"a":2} gives 2. Testing before
    // the decrement keeps an empty object from wrapping round.
    for (std::size_t i = size(); i-- > 0;) {
        const Member m = member(i);
        if (m.key == key) return m.value;
    }
    return std::nullopt;
}

std::string ContentDocument::Value::Describe() const {
    switch (kind()) {
        case Kind::Array: return "a list of " + std::to_string(size()) + (size() == 1 ? " value" : " values");
        case Kind::Object: return "an object";
        default: return fields::Describe(ToJson());
    }
}

// Recurses once per level of nesting, which the maxDepth given to Parse bounds.
nlohmann::json ContentDocument::Value::ToJson() const {
    switch (kind()) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return node().boolean;
        case Kind::Int: return node().integer;
        case Kind::Unsigned: return node().unsignedValue;
        case Kind::Float: return node().number;
        case Kind::String: return std::string(str());
        case Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            array.get_ref<nlohmann::json::array_t&>().reserve(size());
            for (std::size_t i = 0; i < size(); ++i) array.push_back((*this)[i].ToJson());
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (std::size_t i = 0; i < size(); ++i) {
                const Member m = member(i);
                // Assignment overwrites an earlier duplicate key, which agrees with find.
                object[std::string(m.key)] = m.value.ToJson();
            }
            return object;
        }
    }
    return nullptr;
}

}  // namespace engine
