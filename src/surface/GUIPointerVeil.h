#pragma once

#include <QObject>
#include <QTimer>

#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

/// While the desktop takes its image of the screen: a clear window the size of each screen
/// whose pointer is empty, so that a desktop that draws the pointer into its screenshots
/// draws none. The screens show through it unchanged. Not full screen: some desktops paint
/// black behind a full-screen window, clear or not.
class TPointerVeil : public QObject
{
    Q_OBJECT

public:
    /// How long after the windows are shown the desktop may take to put the pointer over one
    /// of them (it maps a new window first, which takes a few frames on a busy desktop),
    /// before the image is asked for anyway: the pointer is over a panel the windows cannot
    /// cover.
    static constexpr int PointerWaitMs = 750;
    /// How long the veil stays at most: a desktop that has not given its image by then is
    /// asking the user something, and the user needs the pointer to answer.
    static constexpr int LongestMs = 3000;

    explicit TPointerVeil(QObject *Parent = nullptr);
    ~TPointerVeil() override;

    /// Shows one window per screen where the session has a pointer; Ready follows.
    void Show();
    /// True once the desktop has put the pointer over one of the windows, and so hidden it.
    bool PointerHidden() const { return FPointerHidden; }
    /// Where the pointer came over a window, in layout coordinates: the desktop tells a
    /// window where the pointer is, and the windows lie at their screens' corners.
    std::optional<QPoint> PointerAt() const { return FPointerAt; }

signals:
    /// Once: the pointer is hidden, or cannot be.
    void Ready();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void MakeReady();
    void Close();

    std::vector<std::unique_ptr<QWidget>> FWindows;
    QTimer FPointerWait;
    QTimer FLongest;
    bool FPointerHidden = false;
    std::optional<QPoint> FPointerAt;
    bool FReady = false;
};
