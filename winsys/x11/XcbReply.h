#pragma once
// Ownership of the replies and events xcb hands out: they are malloc'ed and freed with free().

#include <cstdlib>
#include <memory>

struct XcbFree {
    void operator()(void* p) const noexcept { std::free(p); }
};

// A reply, error or event owned until the end of its scope.
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;
