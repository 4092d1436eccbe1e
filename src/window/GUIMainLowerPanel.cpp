/*
 * Builds the colour-mixing controls in the lower part of the client area and lists them for
 * callers that treat them as a group. The constructor makes each control a direct child of the
 * client widget, which owns it, so the panel's pointers hold only while that widget lives. Nothing
 * is positioned here: the main form looks up its direct children by object name in the layout and
 * sets their geometry.
 */
#include "window/GUIMainLowerPanel.h"

#include "window/GUIMixingSlider.h"
#include "window/GUIPaintBox.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Plain text keeps Qt from reading a caption as rich text.
QLabel *NewLabel(QWidget &Parent, const char *Name, const char *Caption)
{
    auto *Label = new QLabel(QString::fromUtf8(Caption), &Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setTextFormat(Qt::PlainText);
    return Label;
}

QScrollBar *NewSlider(QWidget &Parent, const char *Name)
{
    auto *Slider = new TMixingSlider(&Parent);
    Slider->setObjectName(QString::fromLatin1(Name));
    // Both ends are included, so a slider has 256 positions.
    Slider->setRange(0, 255);
    Slider->setFocusPolicy(Qt::StrongFocus);
    return Slider;
}

TPaintBox *NewPaintBox(QWidget &Parent, const char *Name)
{
    auto *Box = new TPaintBox(&Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    return Box;
}

} // namespace

TLowerPanel::TLowerPanel(QWidget &Client)
{
    blSplitter = new QFrame(&Client);
    blSplitter->setObjectName(QStringLiteral("blSplitter"));
    blSplitter->setFrameShape(QFrame::HLine);
    blSplitter->setFrameShadow(QFrame::Sunken);

    pbPickedColor = NewPaintBox(Client, "pbPickedColor");

    rgMixingMode = new QGroupBox(&Client);
    rgMixingMode->setObjectName(QStringLiteral("rgMixingMode"));
    // Not a widget, so it takes no room; it ties the radio buttons together and gives each its id.
    rgMixingModeButtons = new QButtonGroup(rgMixingMode);
    rgMixingModeButtons->setObjectName(QStringLiteral("rgMixingModeButtons"));
    auto *Columns = new QHBoxLayout(rgMixingMode);
    // One row of choices in a low box: the button below it shares the swatch's height.
    Columns->setContentsMargins(6, 0, 6, 0);
    int Id = 0;
    for (const char *Mode : {"RGB", "HSV", "HSL"}) {
        auto *Button = new QRadioButton(QString::fromLatin1(Mode), rgMixingMode);
        // Ids follow the list order: RGB is 0, HSV 1 and HSL 2, so reordering the names changes
        // what an id selects.
        rgMixingModeButtons->addButton(Button, Id++);
        Columns->addWidget(Button, 1);
    }

    bbUseMixedColor = new QPushButton(QStringLiteral("Use Mixed Colour"), &Client);
    bbUseMixedColor->setObjectName(QStringLiteral("bbUseMixedColor"));
    bbUseMixedColor->setAutoDefault(false);

    lbRValue = NewLabel(Client, "lbRValue", "R: %u");
    lbGValue = NewLabel(Client, "lbGValue", "G: %u");
    lbBValue = NewLabel(Client, "lbBValue", "B: %u");
    sbRValue = NewSlider(Client, "sbRValue");
    sbGValue = NewSlider(Client, "sbGValue");
    sbBValue = NewSlider(Client, "sbBValue");

    pbGradient = NewPaintBox(Client, "pbGradient");
    pbHarmonicColors = NewPaintBox(Client, "pbHarmonicColors");
}

// The radio buttons are left out because, as children of rgMixingMode, they are shown, hidden and
// moved with it.
std::vector<QWidget *> TLowerPanel::Controls() const
{
    return {blSplitter, pbPickedColor, rgMixingMode, bbUseMixedColor, lbRValue,   lbGValue,
            lbBValue,   sbRValue,      sbGValue,     sbBValue,        pbGradient, pbHarmonicColors};
}
