#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A parsed content file, held compactly: one flat list of nodes and one buffer of text,
// filled from the JSON parser's events. A scene of thousands of objects would otherwise
// cost a heap node per key and value; here only the field values handed to the registry
// become nlohmann::json, and they live as long as the document.
class ContentDocument {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

private:
    struct Span {
        std::uint32_t offset = 0, length = 0;
    };
    struct Node {
        Kind kind = Kind::Null;
        std::uint32_t first = 0;  // containers: first slot; strings: offset of the text
        std::uint32_t count = 0;  // containers: slots; strings: length
        union {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedValue;
            double number = 0;
        };
    };

public:

    // A read-only view of one value of the document.
    class Value {
    public:
        struct Member;

        Kind kind() const { return node().kind; }
        bool is_null() const { return kind() == Kind::Null; }
        bool is_boolean() const { return kind() == Kind::Bool; }
        bool is_number() const { return kind() == Kind::Int || kind() == Kind::Unsigned || kind() == Kind::Float; }
        bool is_number_integer() const { return kind() == Kind::Int || kind() == Kind::Unsigned; }
        bool is_string() const { return kind() == Kind::String; }
        bool is_array() const { return kind() == Kind::Array; }
        bool is_object() const { return kind() == Kind::Object; }

        bool boolean() const { return node().boolean; }
        double number() const;
        std::int64_t integer() const { return node().integer; }  // for Kind::Int
        std::string_view str() const;

        // Arrays and objects: the number of elements or members.
        std::size_t size() const { return node().count; }
        Value operator[](std::size_t i) const;  // arrays
        Member member(std::size_t i) const;     // objects, in file order
        // The member's value; with a key written twice, the last one, as JSON readers do.
        std::optional<Value> find(std::string_view key) const;
        bool contains(std::string_view key) const { return find(key).has_value(); }

        // "the text \"fast\"", "a list of 2 values": for error messages.
        std::string Describe() const;
        nlohmann::json ToJson() const;

    private:
        friend class ContentDocument;
        Value(const ContentDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
        const Node& node() const { return doc_->nodes_[index_]; }

        const ContentDocument* doc_;
        std::uint32_t index_;
    };

    struct ParseError {
        std::string message;  // the JSON parser's
        bool tooDeep = false;  // nesting passed the limit; the parse stopped there
    };
    // Parses JSON (comments allowed), refusing arrays and objects nested deeper than
    // `maxDepth`, so nothing that walks the document can run out of stack.
    std::optional<ParseError> Parse(std::string_view text, int maxDepth);
    Value root() const { return Value(this, 0); }

    // The value as nlohmann::json, kept here so field values may point at it.
    const nlohmann::json& Keep(Value value);
    // Frees everything but the kept values, once the file has been read; views are then
    // no longer valid. A checked scene may wait a while for activation.
    void DropStructure();

private:
    class Builder;

    std::string_view Text(Span s) const { return std::string_view(text_).substr(s.offset, s.length); }

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> slots_;  // children of containers, each container's together
    std::vector<Span> keys_;            // the key of each slot (unused for array slots)
    std::string text_;                  // strings and keys
    std::deque<nlohmann::json> kept_;
};

struct ContentDocument::Value::Member {
    std::string_view key;
    Value value;
};

}  // namespace engine
