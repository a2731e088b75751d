#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tavika {

// Gives large arrays memory on 2 MiB pages where the system allows it (Linux's transparent
// huge pages). A table of hundreds of thousands of names looked up at random then costs a
// few page faults instead of thousands, and its look-ups miss the address cache far less
// often. Small arrays are allocated as usual.
template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    static constexpr std::size_t page = std::size_t{2} << 20;

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < page)
            return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + page - 1) / page * page;
        void* memory = std::aligned_alloc(page, rounded);
        if (!memory)
            throw std::bad_alloc();
        // Only advice: where huge pages are off, the memory is used as it is.
        ::madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t count) noexcept
    {
        if (count * sizeof(T) < page)
            ::operator delete(memory);
        else
            std::free(memory);
    }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace tavika
