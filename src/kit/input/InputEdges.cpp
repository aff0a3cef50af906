#include "kit/input/InputEdges.h"

#include <algorithm>

namespace kit {

bool InputEdges::Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void InputEdges::Down(std::string_view name) {
    if (Held(name)) return;  // a key repeat, or a down whose up was lost: no second press
    held_.emplace_back(name);
    if (!Pressed(name)) pressed_.emplace_back(name);
}

void InputEdges::Up(std::string_view name) {
    std::erase_if(held_, [name](const std::string& held) { return held == name; });
}

void InputEdges::ReleaseAll() {
    held_.clear();
    pressed_.clear();
}

}  // namespace kit
