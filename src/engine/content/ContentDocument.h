#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A parsed content file, held flat: every value is one node of one list, laid out in file
// order (a container, then everything inside it), and all text (strings and keys) sits in
// one buffer. Nothing is allocated per value, and the whole tree goes at once. Filled by
// the ContentReader; read through Value views, which stay valid while the document lives.
class ContentDocument {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

    class Value;
    struct Member;
    template <bool WithKeys>
    class Range;
    using Elements = Range<false>;
    using Members = Range<true>;

    Value root() const;
    bool empty() const { return nodes_.empty(); }
    // How many objects the reader counted in the lists it was told of (ContentLimits::listKeys).
    std::size_t listedObjects() const { return listed_; }

    // Where a reference value was found to point while its file was checked (an object of
    // the file's tree and one of its components), so building needs no look-up by name.
    void Remember(const Value& reference, std::uint32_t node, std::uint32_t component);

private:
    friend class ContentReader;

    // 32 bytes: the member key (for values inside objects), the extent of containers and the
    // scalar itself.
    struct Node {
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t next = 0;        // the node after this value and everything inside it
        std::uint32_t size = 0;        // containers: elements; strings: bytes
        std::uint32_t textOffset = 0;  // strings
        struct Resolved {
            std::uint32_t node;
            std::uint32_t component;
        };
        Kind kind = Kind::Null;
        union {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedValue;
            double number = 0;
            Resolved resolved;  // strings that are references, once checked
        };
    };

    std::string_view Text(std::uint32_t offset, std::uint32_t length) const { return {text_.get() + offset, length}; }

    std::vector<Node> nodes_;
    std::unique_ptr<char[]> text_;  // as long as the file: text never grows when unescaped
    std::size_t textSize_ = 0;
    std::size_t listed_ = 0;
};

// A read-only view of one value of a document.
class ContentDocument::Value {
public:
    using Kind = ContentDocument::Kind;

    Kind kind() const { return node().kind; }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Bool; }
    bool is_number() const { return kind() == Kind::Int || kind() == Kind::Unsigned || kind() == Kind::Float; }
    // Whole numbers: Int for those that fit a signed 64-bit integer, Unsigned above that.
    bool is_number_integer() const { return kind() == Kind::Int || kind() == Kind::Unsigned; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    bool boolean() const { return node().boolean; }
    double number() const {  // any number, as a double
        const Node& n = node();
        return n.kind == Kind::Float      ? n.number
               : n.kind == Kind::Int      ? static_cast<double>(n.integer)
               : n.kind == Kind::Unsigned ? static_cast<double>(n.unsignedValue)
                                          : 0.0;
    }
    std::int64_t integer() const { return node().integer; }                 // Kind::Int
    std::uint64_t unsignedInteger() const { return node().unsignedValue; }  // Kind::Unsigned
    std::string_view str() const {                                          // empty unless a string
        const Node& n = node();
        return n.kind == Kind::String ? doc_->Text(n.textOffset, n.size) : std::string_view{};
    }
    // A whole number that fits [min, max]; false for anything else.
    bool IntegerIn(std::int64_t min, std::uint64_t max) const;

    // Arrays and objects: the number of elements or members.
    std::size_t size() const { return node().size; }
    Elements elements() const;              // arrays, in order
    Members members() const;                // objects, in file order
    Value operator[](std::size_t i) const;  // the i-th element of an array (a walk: for short lists)
    // The member's value; keys are unique, as the reader refuses a key written twice.
    std::optional<Value> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }

    // "the text \"fast\"", "the number 2.5", "a list of 2 values": for error messages.
    std::string Describe() const;
    // A number as JSON writes it ("1e+39", "300"), for error messages.
    std::string NumberText() const;
    nlohmann::json ToJson() const;

    // A reference string's target once its file has been checked (see Remember).
    std::uint32_t resolvedNode() const { return node().resolved.node; }
    std::uint32_t resolvedComponent() const { return node().resolved.component; }

    const ContentDocument& document() const { return *doc_; }
    std::uint32_t index() const { return index_; }

private:
    friend class ContentDocument;
    Value(const ContentDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    const Node& node() const { return doc_->nodes_[index_]; }

    const ContentDocument* doc_;
    std::uint32_t index_;
};

struct ContentDocument::Member {
    std::string_view key;
    Value value;
};

// The elements of an array, `for (Value v : array.elements())`, or the members of an
// object, `for (const auto& [key, value] : object.members())`: a walk from node to node.
template <bool WithKeys>
class ContentDocument::Range {
public:
    using Item = std::conditional_t<WithKeys, Member, Value>;

    class iterator {
    public:
        Item operator*() const {
            if constexpr (WithKeys) {
                const Node& n = doc_->nodes_[index_];
                return {doc_->Text(n.keyOffset, n.keyLength), Value(doc_, index_)};
            } else {
                return Value(doc_, index_);
            }
        }
        iterator& operator++() {
            index_ = doc_->nodes_[index_].next;
            return *this;
        }
        bool operator!=(const iterator& other) const { return index_ != other.index_; }

    private:
        friend class Range;
        iterator(const ContentDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
        const ContentDocument* doc_;
        std::uint32_t index_;
    };
    iterator begin() const { return {doc_, first_}; }
    iterator end() const { return {doc_, end_}; }

private:
    friend class Value;
    Range(const ContentDocument* doc, std::uint32_t first, std::uint32_t end) : doc_(doc), first_(first), end_(end) {}
    const ContentDocument* doc_;
    std::uint32_t first_, end_;
};

inline ContentDocument::Value ContentDocument::root() const { return Value(this, 0); }
inline ContentDocument::Elements ContentDocument::Value::elements() const {
    return Elements(doc_, index_ + 1, is_array() ? node().next : index_ + 1);
}
inline ContentDocument::Members ContentDocument::Value::members() const {
    return Members(doc_, index_ + 1, is_object() ? node().next : index_ + 1);
}

// What content readers hand around.
using ContentValue = ContentDocument::Value;

}  // namespace engine
