#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QEvent;

/// Calls Handler for every event that Watched receives; owned by Watched.
class TEventHook final : public QObject
{
public:
    TEventHook(QObject *Watched, std::function<void(QEvent *)> Handler)
        : QObject(Watched), FHandler(std::move(Handler))
    {
        Watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        FHandler(Event);
        return false;
    }

private:
    std::function<void(QEvent *)> FHandler;
};
