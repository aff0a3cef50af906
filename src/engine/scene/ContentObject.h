#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentReader.h"
#include "engine/content/LoadError.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// Thrown by the readers of small content files at the first problem: where it is (a JSON
// path) and what is wrong. Whoever read the file adds its name (ReadContentFile).
struct ContentProblem {
    std::string path;
    std::string message;
};

[[noreturn]] void FailContent(std::string path, std::string message);

// A value read as a scene field of type T would be (no references): the wording of every
// content file's errors is the scene files'. Throws ContentProblem.
template <typename T>
void ReadContentValue(const ContentValue& value, const std::string& path, T& out) {
    NoReferences none;
    std::string problem = FieldTraits<T>::Check(value, none);
    if (!problem.empty()) {
        std::string at = path;
        fields::MoveInnerPath(at, problem);
        FailContent(std::move(at), std::move(problem));
    }
    FieldTraits<T>::Read(out, value, none);
}

// One object of a content file, read strictly: anything but an object, or a key it does
// not know, is refused with its JSON path, so a misspelt key never goes unnoticed. A key
// left out keeps whatever default the reader has.
class ContentObject {
public:
    // `what` says what the object is for the error when the value is not one ("a material").
    ContentObject(const ContentValue& value, std::string path, std::string_view what,
                  std::initializer_list<std::string_view> keys);
    // An object whose keys are names the file chooses (clips by name, colours by property).
    static ContentObject OfNames(const ContentValue& value, std::string path, std::string_view what);

    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view key) const { return content::JsonPath(path_, key); }
    ContentDocument::Members members() const { return value_.members(); }

    std::optional<ContentValue> Find(std::string_view key) const { return value_.find(key); }
    // The key's value; refused with "missing \"key\"" when it is left out.
    ContentValue Require(std::string_view key) const;

    // Reads the key, when present, into `out`; false when it is left out.
    template <typename T>
    bool Read(std::string_view key, T& out) const {
        const auto value = Find(key);
        if (!value) return false;
        ReadContentValue(*value, PathOf(key), out);
        return true;
    }
    template <typename T>
    void ReadRequired(std::string_view key, T& out) const {
        ReadContentValue(Require(key), PathOf(key), out);
    }

    [[noreturn]] void Fail(std::string_view key, std::string message) const;

private:
    ContentObject(const ContentValue& value, std::string path) : value_(value), path_(std::move(path)) {}

    ContentValue value_;
    std::string path_;
};

// A list of a content file, read strictly.
void RequireList(const ContentValue& value, const std::string& path, std::string_view what);

// Hands a parsed file's top value to `read`, which throws ContentProblem at the first
// fault. The error, naming `shown`, or nothing.
template <typename Read>
std::optional<LoadError> ReadContentRoot(const ContentDocument& doc, const std::string& shown, Read&& read) {
    try {
        read(doc.root());
    } catch (ContentProblem& problem) {
        return LoadError{shown, std::move(problem.path), std::move(problem.message)};
    }
    return std::nullopt;
}

// Reads a content file with the one reader, then as ReadContentRoot.
template <typename Read>
std::optional<LoadError> ReadContentFile(const std::filesystem::path& file, const std::string& shown, Read&& read) {
    ContentDocument doc;
    if (auto error = ContentReader().ReadFile(file, shown, doc)) return error;
    return ReadContentRoot(doc, shown, std::forward<Read>(read));
}

// The same for JSON text from elsewhere (a test, a command line).
template <typename Read>
std::optional<LoadError> ReadContentText(std::string_view text, const std::string& shown, Read&& read) {
    ContentDocument doc;
    if (auto error = ContentReader().Parse(text, shown, doc)) return error;
    return ReadContentRoot(doc, shown, std::forward<Read>(read));
}

}  // namespace engine
