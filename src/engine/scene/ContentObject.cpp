/*
 * Reads objects of content files strictly, throwing a ContentProblem with a JSON path at the first
 * fault; since the throw ends the read, callers go on only with a value of the right shape.
 */
#include "engine/scene/ContentObject.h"

#include <algorithm>

namespace engine {

void FailContent(std::string path, std::string message) { throw ContentProblem{std::move(path), std::move(message)}; }

ContentObject::ContentObject(const ContentValue& value, std::string path, std::string_view what,
                             std::initializer_list<std::string_view> keys)
    : ContentObject(OfNames(value, std::move(path), what)) {
    // OfNames has already refused anything but an object, so members() is only asked of one here.
    for (const auto& [key, member] : value_.members()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            FailContent(PathOf(key), "unknown key " + content::Quote(key));
    }
}

ContentObject ContentObject::OfNames(const ContentValue& value, std::string path, std::string_view what) {
    if (!value.is_object()) FailContent(path, fields::Expected(what, value));
    return ContentObject(value, std::move(path));
}

ContentValue ContentObject::Require(std::string_view key) const {
    const auto value = Find(key);
    if (!value) FailContent(path_, "missing " + content::Quote(key));
    return *value;
}

void ContentObject::Fail(std::string_view key, std::string message) const {
    // An empty key blames the object itself instead of one of its members.
    FailContent(key.empty() ? path_ : PathOf(key), std::move(message));
}

void RequireList(const ContentValue& value, const std::string& path, std::string_view what) {
    if (!value.is_array()) FailContent(path, fields::Expected(what, value));
}

}  // namespace engine
