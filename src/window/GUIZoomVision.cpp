#include "window/GUIZoomVision.h"

#include "lang/GUILang.h"
#include "os/OS.h"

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

void CopyScreenRectSeenBy(OS::TColorSampler &Sampler, const TRect &Source, const TRect &Dest,
                          QPainter &Canvas, TVisionType Vision)
{
    if (Vision == TVisionType::Normal) {
        Sampler.CopyScreenRect(Source, Dest, Canvas);
        return;
    }
    if (Dest.Width() <= 0 || Dest.Height() <= 0) {
        return;
    }
    // Unreadable parts stay transparent and so leave the canvas as it was, as they do
    // without simulation; premultiplied black of alpha 0 simulates to itself.
    QImage Seen(Dest.Width(), Dest.Height(), QImage::Format_ARGB32_Premultiplied);
    Seen.fill(Qt::transparent);
    {
        QPainter ImageCanvas(&Seen);
        Sampler.CopyScreenRect(Source, TRect{0, 0, Dest.Width(), Dest.Height()}, ImageCanvas);
    }
    for (int Row = 0; Row < Seen.height(); ++Row) {
        SimulateVisionPixels(reinterpret_cast<std::uint32_t *>(Seen.scanLine(Row)),
                             static_cast<std::size_t>(Seen.width()), Vision);
    }
    Canvas.drawImage(Dest.Left, Dest.Top, Seen);
}
