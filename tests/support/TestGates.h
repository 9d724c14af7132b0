#pragma once

// Gates that make a situation between threads, or inside an event handler,
// certain instead of likely.

#include <QEvent>
#include <QObject>

#include <atomic>
#include <functional>
#include <future>
#include <utility>

namespace OrvikTest {

// Holds a calculation at every stage its hook is called for until opened;
// opens on every way out, so a failing test never leaves a thread held.
class StageGate {
public:
    StageGate() : opened(open.get_future().share()) {}
    ~StageGate() { release(); }
    std::function<void(int)> hook()
    {
        return [f = opened](int) { f.wait(); };
    }
    void release()
    {
        if (!released.exchange(true))
            open.set_value();
    }

private:
    std::promise<void> open;
    std::shared_future<void> opened;
    std::atomic<bool> released{false};
};

// Runs `inside` once when the widget it watches is hidden.
class OnHide : public QObject {
public:
    explicit OnHide(std::function<void()> inside) : inside(std::move(inside)) {}
    bool fired = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!fired && event->type() == QEvent::Hide) {
            fired = true;
            inside();
        }
        return false;
    }

private:
    std::function<void()> inside;
};

} // namespace OrvikTest
