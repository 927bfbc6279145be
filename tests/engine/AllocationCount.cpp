/*
 * Replaces the global operator new and delete with versions over malloc and free that count calls
 * while a flag is set. Flag and counters are per thread, so no locking is needed and other threads
 * are not counted. An AllocationCount notes the counters and sets the flag when it is made,
 * reports the differences since then, and puts the flag back when it goes.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

// Plain thread-locals with constant initial values: safe to touch inside operator new, even
// while a thread is starting.
thread_local bool tCounting = false;
thread_local long tNews = 0;
thread_local long tDeletes = 0;

void* Allocate(std::size_t size) {
    if (tCounting) {
        ++tNews;
    }
    // malloc(0) may return null, which operator new would take for a lack of memory, so at least
    // one byte is asked for.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (tCounting) {
        ++tNews;
    }
    // The size is rounded up: 20 bytes at alignment 16 give (20 + 15) / 16 * 16 = 32.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void Free(void* pointer) {
    // Deleting null frees nothing, so it is not counted.
    if (pointer && tCounting) {
        ++tDeletes;
    }
    // free takes blocks from malloc and from aligned_alloc alike, so every form of delete can end
    // here.
    std::free(pointer);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* pointer = Allocate(size)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Passing the call on counts an array once, in Allocate, and keeps the throw in one place.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* pointer = AllocateAligned(size, alignment)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* pointer) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    Free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Free(pointer);
}

namespace testing_support {

// Counts can be nested: the inner one remembers that counting was already on and leaves it on when
// it ends. The outer one then also includes what the inner one counted.
AllocationCount::AllocationCount()
    : newsBefore_(tNews), deletesBefore_(tDeletes), wasCounting_(tCounting) {
    tCounting = true;
}

AllocationCount::~AllocationCount() {
    tCounting = wasCounting_;
}

long AllocationCount::News() const {
    // The thread's counter is never set back; with 5 at the start and 8 now, the answer is 3.
    return tNews - newsBefore_;
}

long AllocationCount::Deletes() const {
    return tDeletes - deletesBefore_;
}

}  // namespace testing_support
