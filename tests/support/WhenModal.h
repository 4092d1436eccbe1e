#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace TestSupport {

/// Runs Act on the next modal window of type T once it is up and shown. A modal window
/// runs its own event loop, so the test answers it from a timer inside that loop.
template <class T>
void WhenModal(std::function<void(T &)> Act)
{
    auto *Poll = new QTimer;
    Poll->setInterval(10);
    QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Act] {
        auto *Window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!Window || !Window->isVisible())
            return;
        Poll->stop();
        Poll->deleteLater();
        Act(*Window);
    });
    Poll->start();
}

} // namespace TestSupport
