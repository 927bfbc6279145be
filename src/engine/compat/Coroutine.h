// Coroutine: the standard coroutine types under their C++20 names on every toolchain. The web
// build's standard library still keeps them in <experimental/coroutine>; the compiler accepts
// them there, so bringing the names into std is all it takes.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
