#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <QtGlobal>

/// Watches the first connection to the X display, from the program's own check until Qt's
/// application object exists. Neither can give up by itself: a display that accepts the
/// connection and never answers (a stopped server, a broken socket) would hold the program
/// for ever, and a display that goes away between the check and Qt's connection makes Qt
/// abort. While the guard lives, the first ends the program after Limit with status 1 and
/// "hueloft: the X display "NAME" does not answer", the second with status 1 and
/// CannotOpenMessage, on standard error. Qt's other messages in that time are held and
/// passed on when the guard goes. One guard at a time.
class TDisplayStartGuard
{
public:
    static constexpr std::chrono::milliseconds DefaultLimit{5000};

    /// CannotOpenMessage: the whole line (without its line end) for a display Qt cannot open.
    explicit TDisplayStartGuard(std::string CannotOpenMessage,
                                std::chrono::milliseconds Limit = DefaultLimit);
    ~TDisplayStartGuard();

    TDisplayStartGuard(const TDisplayStartGuard &) = delete;
    TDisplayStartGuard &operator=(const TDisplayStartGuard &) = delete;

private:
    struct THeldMessage
    {
        QtMsgType Type;
        std::string Category;
        QString Text;
    };

    static void HoldMessage(QtMsgType Type, const QMessageLogContext &Context, const QString &Text);
    void Watch(std::chrono::milliseconds Limit);

    std::string FCannotOpenLine;
    std::string FNoAnswerLine;
    QtMessageHandler FPrevious = nullptr;
    std::vector<THeldMessage> FHeld;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FWatcher;
};
