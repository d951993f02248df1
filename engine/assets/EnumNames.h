// Names of an enum's values as data files write them. Declare once, next to the enum (same
// namespace), and every field of that enum type reads by name:
//   enum class GateState { Open, Closed };
//   DV_ENUM_NAMES(GateState, {"Open", GateState::Open}, {"Closed", GateState::Closed})
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace dv {

template <class E> struct EnumEntry {
    std::string_view name;
    E value;
};

/// An enum with a DV_ENUM_NAMES table (found by argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E> std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

/// The value's name; empty for a value the table does not list.
template <NamedEnum E> std::string_view EnumName(E value) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.value == value) return entry.name;
    return {};
}

} // namespace dv

#define DV_ENUM_NAMES(Enum, ...)                                                                             \
    inline std::span<const ::dv::EnumEntry<Enum>> EnumNames(Enum) {                                          \
        static constexpr ::dv::EnumEntry<Enum> names[] = {__VA_ARGS__};                                      \
        return names;                                                                                        \
    }
