#pragma once

#include "base/Rect.h"
#include "color/VisionSimulation.h"

#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QPainter;
class QPoint;
class QWidget;

/// The magnifier's context menu: "Simulate" with one checkable action per colour vision,
/// "Normal vision" checked at first. The magnifier shows the screen as the checked reader
/// sees it. The actions belong to Owner (acSimulateNormal, acSimulateProtanopia, ...).
class TZoomVisionMenu : public QObject
{
    Q_OBJECT

public:
    explicit TZoomVisionMenu(QWidget *Owner);

    QMenu *pmZoom = nullptr;
    QMenu *mmiSimulate = nullptr;

    /// The checked vision type.
    TVisionType Vision() const;

    /// Shows the menu at GlobalPosition, in the current language.
    void Popup(const QPoint &GlobalPosition);

signals:
    /// Another vision type was chosen: the magnifier should repaint.
    void Changed();

private:
    void TranslateCaptions();

    std::vector<std::pair<QAction *, TVisionType>> FActions;
};

/// Snapshot, the screen's Source one pixel for one, stretched into Dest on Canvas as a
/// reader with Vision sees it: simulated pixel for pixel, then drawn as OS::DrawScreenPart
/// draws (its transparent, unreadable parts leave the canvas as it was).
void DrawSnapshotSeenBy(const QImage &Snapshot, const TRect &Source, const TRect &Dest, QPainter &Canvas,
                        TVisionType Vision);
