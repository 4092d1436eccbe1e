#pragma once

#include "os/OS.h"

#include <QObject>

namespace OS {

/// Tells when the pointer starts to move, so that nobody has to ask the desktop where it
/// is while it rests, and when the screen under a resting pointer changes, so that the
/// reader need not read it again and again to stay current. The reader follows the pointer
/// itself while it moves and hands the watch back once it rests. Made by the platform; a
/// desktop without a pointer makes one that never reports.
class TPointerWatcher : public QObject
{
    Q_OBJECT

public:
    ~TPointerWatcher() override;

    /// The reader saw the pointer rest at Position: report the next move. After a report
    /// the watcher may keep quiet until this is called, since the reader follows the
    /// moves meanwhile.
    void Rearm(TScreenPoint Position) { DoRearm(Position); }

    /// This program moved the pointer itself: the desktop may not report such a jump, so
    /// the watcher reports it as a move.
    void Warped() { ReportMove(); }

signals:
    /// The pointer may have moved: whoever shows it reads the position again. Comes from
    /// the event loop, once for any number of moves seen since the last one.
    void Moved();
    /// What the screen shows where the resting pointer's colour and surroundings were last
    /// read has changed: whoever shows them reads them again. Comes from the event loop, at
    /// most a few times a second however fast the screen changes.
    void ScreenChanged();

protected:
    explicit TPointerWatcher(QObject *Parent = nullptr);

    /// Reports a move; moves seen before the report reaches the event loop join it.
    void ReportMove();
    /// Reports a change of the screen; changes seen before the report reaches the event loop
    /// join it.
    void ReportScreenChange();
    virtual void DoRearm(TScreenPoint Position) { (void)Position; }

private:
    void Report(bool &Pending, void (TPointerWatcher::*Signal)());

    bool FReportPending = false;
    bool FScreenReportPending = false;
};

} // namespace OS
