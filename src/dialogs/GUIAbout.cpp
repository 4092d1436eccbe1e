#include "dialogs/GUIAbout.h"

#include "base/DesignScale.h"
#include "dialogs/AppIcon.h"
#include "dialogs/GUIHelp.h"
#include "dialogs/WebLinks.h"
#include "lang/GUILang.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <string>

namespace {

// Design geometry, in pixels at 120 pixels per inch.
constexpr int ClientWidth = 276;
constexpr int ClientHeight = 168;
constexpr int Border = 10;
constexpr int PanelGap = 12;
constexpr int ButtonMinimumWidth = 100;
constexpr int LinkPixels = 14;
constexpr int LogoSide = 64;
constexpr int WindowFontPoints = 9;

// The link label opens the home page when clicked with the left button.
class TLinkLabel final : public QLabel
{
public:
    TLinkLabel(QWidget *Parent, TfmAbout &Owner) : QLabel(Parent), FOwner(Owner) {}

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        QLabel::mouseReleaseEvent(Event);
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
            FOwner.LabelWwwClick();
        }
    }

private:
    TfmAbout &FOwner;
};

} // namespace

TfmAbout::TfmAbout(QWidget *Owner) : QDialog(Owner)
{
    QFont WindowFont = font();
    WindowFont.setPointSize(WindowFontPoints);
    setFont(WindowFont);

    ButtonOk = new QPushButton;
    imLogo = new QLabel;
    LabelAbout = new QLabel;
    LabelWww = new TLinkLabel(nullptr, *this);
    Panel1 = new QWidget;

    LabelAbout->setWordWrap(true);
    LabelAbout->setTextFormat(Qt::PlainText);
    LabelWww->setTextFormat(Qt::PlainText);
    QFont LinkFont(QStringLiteral("Tahoma"));
    LinkFont.setPixelSize(DesignScale(*this, LinkPixels));
    LinkFont.setUnderline(true);
    LabelWww->setFont(LinkFont);
    // The palette's link colour: blue on a light palette, a blue that stays readable on a
    // dark one.
    QPalette LinkPalette = LabelWww->palette();
    LinkPalette.setColor(QPalette::WindowText, LinkPalette.color(QPalette::Link));
    LabelWww->setPalette(LinkPalette);
    LabelWww->setCursor(Qt::PointingHandCursor);
    ButtonOk->setMinimumWidth(DesignScale(*this, ButtonMinimumWidth));
    ButtonOk->setDefault(true);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *PanelLayout = new QVBoxLayout(Panel1);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    PanelLayout->addWidget(LabelAbout);
    PanelLayout->addWidget(LabelWww);
    PanelLayout->addStretch();
    PanelLayout->addWidget(ButtonOk, 0, Qt::AlignHCenter);

    auto *Layout = new QHBoxLayout(this);
    const int Margin = DesignScale(*this, Border);
    Layout->setContentsMargins(Margin, Margin, Margin, Margin);
    Layout->setSpacing(DesignScale(*this, PanelGap));
    Layout->addWidget(imLogo, 0, Qt::AlignTop);
    Layout->addWidget(Panel1, 1);
    // A fixed dialog border: the window takes the size its contents need, never less than
    // the design's.
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    imLogo->setFixedSize(DesignScale(*this, LogoSide), DesignScale(*this, LogoSide));
    Panel1->setMinimumSize(DesignScale(*this, ClientWidth - 2 * Border - LogoSide - PanelGap),
                           DesignScale(*this, ClientHeight - 2 * Border));

    FormCreate();
}

void TfmAbout::FormCreate()
{
    setWindowTitle(TranslatedText("About"));
    ButtonOk->setText(TranslatedText("OK"));
    const int Side = DesignScale(*this, LogoSide);
    imLogo->setPixmap(ApplicationIcon().pixmap(QSize(Side, Side), devicePixelRatio()));
    const QUrl HomePage = HomePageAddress();
    LabelWww->setText(AddressLinkText(HomePage));
    LabelWww->setToolTip(HomePage.toDisplayString());
}

void TfmAbout::SetAboutText(std::string_view Text)
{
    // A label breaks lines at LF only.
    QString Lines = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    Lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    LabelAbout->setText(Lines);
}

void TfmAbout::LabelWwwClick()
{
    const QUrl HomePage = HomePageAddress();
    if (HomePage.scheme() == QStringLiteral("qrc")) {
        // The help window comes up over the owner once this modal window is gone, which
        // would otherwise leave it unusable.
        QWidget *Owner = parentWidget();
        accept();
        OpenLink(HomePage, Owner);
        return;
    }
    OpenLink(HomePage, this);
}
