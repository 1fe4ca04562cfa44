#pragma once
// The data of one scene change: nothing, a flag (home after a login), a
// number (the mall's tab) or a shared table that the screen owns.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <variant>

#include "SceneData.h"

class SceneValue {
public:
    SceneValue() = default;
    SceneValue(std::nullptr_t) {}
    SceneValue(bool flag) : value_(flag) {}
    template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, int> = 0>
    SceneValue(N number) : value_(static_cast<double>(number)) {}
    // A null table is nil.
    template <class T, class = std::enable_if_t<std::is_base_of_v<SceneData, T>>> SceneValue(std::shared_ptr<T> table) {
        if (table) value_ = std::shared_ptr<SceneData>(std::move(table));
    }
    // A raw pointer would turn into a flag.
    template <class T> SceneValue(T*) = delete;

    bool isNil() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isTable() const { return std::holds_alternative<std::shared_ptr<SceneData>>(value_); }

    // The flag, the number or the table; the default (or null) for another kind.
    bool getBool(bool def = false) const { return isBool() ? std::get<bool>(value_) : def; }
    double getNumber(double def = 0) const { return isNumber() ? std::get<double>(value_) : def; }
    std::shared_ptr<SceneData> getTable() const {
        return isTable() ? std::get<std::shared_ptr<SceneData>>(value_) : nullptr;
    }
    // The table as the screen's own type; null when it is none or another type.
    template <class T> std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(getTable()); }

    // Tables compare by identity.
    bool operator==(const SceneValue& other) const = default;

private:
    std::variant<std::monostate, bool, double, std::shared_ptr<SceneData>> value_;
};
