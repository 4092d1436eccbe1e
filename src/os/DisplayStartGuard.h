#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OS {

/// Watches the first connection to the display, from the platform's own check until Qt's
/// application object exists. Neither can give up by itself: a display that accepts the
/// connection and never answers (a stopped server, a broken socket) would hold the program
/// for ever, and a display that goes away between the check and Qt's connection makes Qt
/// abort. While the guard lives, the first ends the program after Limit with status 1 and
/// NoAnswerLine, the second with status 1 and CannotOpenLine, on standard error. Qt's other
/// messages in that time are held and passed on when the guard goes. One guard at a time.
///
/// The guard also names Qt's platform plugins (QT_QPA_PLATFORM) for the application object
/// it watches over, and puts the variable back as it was when it goes, so that programs the
/// picker starts later (a browser) see the user's own setting.
class TDisplayStartGuard
{
public:
    static constexpr std::chrono::milliseconds DefaultLimit{5000};

    /// The lines without their line ends. QtPlugins: the plugins to try in order, separated
    /// by semicolons; empty leaves Qt's own choice.
    TDisplayStartGuard(std::string CannotOpenLine, std::string NoAnswerLine, const QByteArray &QtPlugins,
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
    bool FPluginsSet = false;
    bool FHadPlugins = false;
    QByteArray FOldPlugins;
    QtMessageHandler FPrevious = nullptr;
    std::vector<THeldMessage> FHeld;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FWatcher;
};

} // namespace OS
