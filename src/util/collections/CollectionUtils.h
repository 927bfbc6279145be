// CollectionUtils: checked element access and small helpers over ranges.
//
// "Nothing" is T{}: nullptr for pointers and Refs, the default for values. A null array is a
// nullptr vector pointer. When `assertIndex` is true the reason is logged as an error:
// "Empty array", "Index <i> is greater than array length: <n>", "Index is negative: <i>".
#pragma once

#include <cstddef>
#include <ranges>
#include <utility>
#include <vector>

class CollectionUtils {
public:
    CollectionUtils() = delete;

    template <class T>
    static T GetArrayElement(const std::vector<T>* arr, int index, bool assertIndex);
    template <class T>
    static T GetArrayElement(const std::vector<T>& arr, int index, bool assertIndex) {
        return GetArrayElement(&arr, index, assertIndex);
    }
    template <class T>
    static T GetListElement(const std::vector<T>* arr, int index, bool assertIndex) {
        return GetArrayElement(arr, index, assertIndex);
    }
    template <class T>
    static T GetListElement(const std::vector<T>& arr, int index, bool assertIndex) {
        return GetArrayElement(&arr, index, assertIndex);
    }
    // The texture variant logs the reasons without numbers: "Empty array", "Index is greater
    // than array length", "Index is negative".
    template <class T>
    static T GetTextureArrayElement(const std::vector<T>* arr, int index, bool assertIndex);

    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    template <std::ranges::input_range R, class F>
    static void ForEach(R&& source, F&& action) {
        for (auto&& element : source) {
            action(element);
        }
    }

private:
    // Shared checks of the element access; false (after logging) when there is no element.
    static bool CheckIndex(std::size_t length, bool isNull, int index, bool assertIndex,
                           bool withNumbers);
};

template <class T>
T CollectionUtils::GetArrayElement(const std::vector<T>* arr, int index, bool assertIndex) {
    if (!CheckIndex(arr ? arr->size() : 0, arr == nullptr, index, assertIndex, true)) {
        return T{};
    }
    return (*arr)[static_cast<std::size_t>(index)];
}

template <class T>
T CollectionUtils::GetTextureArrayElement(const std::vector<T>* arr, int index, bool assertIndex) {
    if (!CheckIndex(arr ? arr->size() : 0, arr == nullptr, index, assertIndex, false)) {
        return T{};
    }
    return (*arr)[static_cast<std::size_t>(index)];
}
