#pragma once
// Base of classes that are neither copied nor assigned (interfaces held
// and deleted through pointers).

namespace Orvik {

class NotCopyable {
protected:
    NotCopyable() = default;
    ~NotCopyable() = default;

public:
    NotCopyable(const NotCopyable&) = delete;
    NotCopyable& operator=(const NotCopyable&) = delete;
};

} // namespace Orvik
