// Memory: std::make_unique_for_overwrite for arrays, where the standard library has it, and
// its plain equivalent where it does not yet (the web build's): a buffer that is written
// before it is read need not be zeroed first.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine::compat {

template <class T>
requires std::is_unbounded_array_v<T> std::unique_ptr<T> MakeUniqueForOverwrite(std::size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<T>(size);
#else
    return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
#endif
}

}  // namespace engine::compat
