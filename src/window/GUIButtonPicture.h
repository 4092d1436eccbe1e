#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

/// A built-in button picture for Owner's screen: its white background made transparent,
/// as button pictures are drawn, and enlarged only by a whole factor without smoothing,
/// so that small pictures stay sharp at any scale. Null when the resource is missing.
QPixmap ButtonPicture(const QString &Resource, const QWidget &Owner);
