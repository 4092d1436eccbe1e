/*
 * Builds a menu of exclusive colour vision choices and draws a screen snapshot as a chosen vision
 * sees it. The constructor makes one action per table row and keeps it paired with its vision
 * type; Vision reads the choice back from the checked action, so no second copy of it can fall out
 * of step. Changed carries no value, so a receiver has to ask Vision. The drawing function shares
 * no state with the menu and takes the type as a parameter.
 */
#include "window/GUIZoomVision.h"

#include "lang/GUILang.h"
#include "os/OS.h"
#include "os/ScreenPixels.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPoint>
#include <QWidget>

namespace {

struct TVisionAction
{
    TVisionType Vision;
    const char *Name;
};

constexpr TVisionAction VisionActions[] = {
    {TVisionType::Normal, "acSimulateNormal"},
    {TVisionType::Protanopia, "acSimulateProtanopia"},
    {TVisionType::Deuteranopia, "acSimulateDeuteranopia"},
    {TVisionType::Tritanopia, "acSimulateTritanopia"},
    {TVisionType::Achromatopsia, "acSimulateAchromatopsia"},
};

} // namespace

TZoomVisionMenu::TZoomVisionMenu(QWidget *Owner) : QObject(Owner)
{
    pmZoom = new QMenu(Owner);
    pmZoom->setObjectName(QStringLiteral("pmZoom"));
    mmiSimulate = pmZoom->addMenu(QString());
    mmiSimulate->setObjectName(QStringLiteral("mmiSimulate"));
    // An action group is exclusive by default: checking one action unchecks the one before it.
    auto *Group = new QActionGroup(Owner);
    for (const TVisionAction &Entry : VisionActions) {
        auto *Action = new QAction(Owner);
        Action->setObjectName(QString::fromLatin1(Entry.Name));
        Action->setCheckable(true);
        Action->setChecked(Entry.Vision == TVisionType::Normal);
        Group->addAction(Action);
        mmiSimulate->addAction(Action);
        connect(Action, &QAction::triggered, this, &TZoomVisionMenu::Changed);
        FActions.emplace_back(Action, Entry.Vision);
    }
    // The submenu and its actions have no text until this call.
    TranslateCaptions();
}

TVisionType TZoomVisionMenu::Vision() const
{
    for (const auto &[Action, Vision] : FActions) {
        if (Action->isChecked()) {
            return Vision;
        }
    }
    return TVisionType::Normal;
}

void TZoomVisionMenu::Popup(const QPoint &GlobalPosition)
{
    // Captions follow a language chosen since the last time.
    TranslateCaptions();
    pmZoom->popup(GlobalPosition);
}

void TZoomVisionMenu::TranslateCaptions()
{
    mmiSimulate->setTitle(TranslatedText("Simulate"));
    for (const auto &[Action, Vision] : FActions) {
        Action->setText(TranslatedText(VisionTypeCaption(Vision)));
    }
}

void DrawSnapshotSeenBy(const QImage &Snapshot, const TRect &Source, const TRect &Dest, QPainter &Canvas,
                        TVisionType Vision)
{
    if (Vision == TVisionType::Normal || Snapshot.isNull()) {
        OS::DrawScreenPart(Canvas, Snapshot, Source, Source, Dest);
        return;
    }
    // Premultiplied black of alpha 0, the unreadable parts, simulates to itself.
    QImage Seen = Snapshot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int Row = 0; Row < Seen.height(); ++Row) {
        SimulateVisionPixels(reinterpret_cast<std::uint32_t *>(Seen.scanLine(Row)),
                             static_cast<std::size_t>(Seen.width()), Vision);
    }
    OS::DrawScreenPart(Canvas, Seen, Source, Source, Dest);
}
