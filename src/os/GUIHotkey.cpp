#include "os/GUIHotkey.h"

#include "lang/GUILang.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The dialog's geometry is designed at 120 pixels per inch.
constexpr double DesignDpi = 120.0;
constexpr int Border = 10;
constexpr int KeysFontPixels = 21;
constexpr int MinimumButtonWidth = 100;
constexpr int DesignWidth = 320;

} // namespace

TfmHotKey::TfmHotKey(QWidget *Owner) : QDialog(Owner)
{
    CreateComponents();
    FormCreate();
    // Key preview: the dialog sees each key press before the focused control does.
    qApp->installEventFilter(this);
}

TfmHotKey::~TfmHotKey()
{
    qApp->removeEventFilter(this);
}

int TfmHotKey::Scale(int DesignUnits) const
{
    return int(std::lround(DesignUnits * logicalDpiX() / DesignDpi));
}

void TfmHotKey::CreateComponents()
{
    setObjectName(QStringLiteral("fmHotKey"));
    lbHotKeys = new QLabel(this);
    lbHotKeys->setObjectName(QStringLiteral("lbHotKeys"));
    lbHotKeys->setWordWrap(true);
    rbColorCapture = new QRadioButton(this);
    rbColorCapture->setObjectName(QStringLiteral("rbColorCapture"));
    rbColorCapture->setChecked(true);
    rbScreenFreeze = new QRadioButton(this);
    rbScreenFreeze->setObjectName(QStringLiteral("rbScreenFreeze"));

    QFont KeysFont(QStringLiteral("Tahoma"));
    KeysFont.setPixelSize(Scale(KeysFontPixels));
    lbColorCaptureKeys = new QLabel(this);
    lbColorCaptureKeys->setObjectName(QStringLiteral("lbColorCaptureKeys"));
    lbScreenFreezeKeys = new QLabel(this);
    lbScreenFreezeKeys->setObjectName(QStringLiteral("lbScreenFreezeKeys"));
    for (QLabel *Keys : {lbColorCaptureKeys, lbScreenFreezeKeys}) {
        Keys->setAlignment(Qt::AlignCenter);
        Keys->setFont(KeysFont);
    }

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *Button : {btnOK, btnCancel})
        Button->setMinimumWidth(Scale(MinimumButtonWidth));
    // Escape reaches QDialog::reject, so Cancel is the dialog's cancel button.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnOK);
    Buttons->addWidget(btnCancel);
    Buttons->addStretch();
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(Scale(Border), Scale(Border), Scale(Border), Scale(Border));
    Layout->addWidget(lbHotKeys);
    Layout->addWidget(rbColorCapture);
    Layout->addWidget(lbColorCaptureKeys);
    Layout->addWidget(rbScreenFreeze);
    Layout->addWidget(lbScreenFreezeKeys);
    Layout->addLayout(Buttons);
    // A fixed dialog border: the window keeps the size its contents give it.
    setMinimumWidth(Scale(DesignWidth));
    Layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmHotKey::FormCreate()
{
    setWindowTitle(TranslatedText("Hotkeys"));
    lbHotKeys->setText(TranslatedText("Select a new hotkey combination by pressing the keys."));
    rbColorCapture->setText(TranslatedText("Colour capture") + QLatin1Char(':'));
    rbScreenFreeze->setText(TranslatedText("Screen freeze") + QLatin1Char(':'));
    btnOK->setText(TranslatedText("OK"));
    btnCancel->setText(TranslatedText("Cancel"));
}

void TfmHotKey::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfmHotKey::FormShow()
{
    UpdateLabels();
}

bool TfmHotKey::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    // A key press travels from the focused control to its parents: act once, on the
    // event the focused control (or, without one, the dialog) receives.
    QWidget *Focus = QApplication::focusWidget();
    const bool FocusInside = Focus && (Focus == this || isAncestorOf(Focus));
    if (Watched != (FocusInside ? static_cast<QObject *>(Focus) : static_cast<QObject *>(this)))
        return false;
    const auto *Key = static_cast<QKeyEvent *>(Event);
    FormKeyDown(ShortCut::QtKeyToVirtualKey(Key->key(), Key->modifiers()),
                ShortCut::ModifiersFromQt(Key->modifiers()));
    // The key goes on to the dialog's ordinary handling.
    return false;
}

void TfmHotKey::FormKeyDown(std::uint8_t Key, ShortCut::TModifier Modifiers)
{
    if (Key == 0 || ShortCut::IsModifierKey(Key))
        return;
    const std::uint16_t Code = ShortCut::KeyToShortCut(Key, Modifiers);
    if (rbColorCapture->isChecked())
        CaptureShortCut = Code;
    else if (rbScreenFreeze->isChecked())
        FreezeShortCut = Code;
    UpdateLabels();
}

void TfmHotKey::UpdateLabels()
{
    lbColorCaptureKeys->setText(QString::fromStdString(ShortCut::ShortCutToText(CaptureShortCut)));
    lbScreenFreezeKeys->setText(QString::fromStdString(ShortCut::ShortCutToText(FreezeShortCut)));
}
