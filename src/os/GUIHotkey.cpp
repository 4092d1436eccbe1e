#include "os/GUIHotkey.h"

#include "base/DesignScale.h"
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

namespace {

// The dialog's geometry, in design units.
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
    KeysFont.setPixelSize(DesignScale(*this, KeysFontPixels));
    lbColorCaptureKeys = new QLabel(this);
    lbColorCaptureKeys->setObjectName(QStringLiteral("lbColorCaptureKeys"));
    lbScreenFreezeKeys = new QLabel(this);
    lbScreenFreezeKeys->setObjectName(QStringLiteral("lbScreenFreezeKeys"));
    for (QLabel *Keys : {lbColorCaptureKeys, lbScreenFreezeKeys}) {
        Keys->setAlignment(Qt::AlignCenter);
        Keys->setFont(KeysFont);
    }

    // Why the last combination pressed was refused; hidden while there is nothing to say.
    lbRefusal = new QLabel(this);
    lbRefusal->setObjectName(QStringLiteral("lbRefusal"));
    lbRefusal->setWordWrap(true);
    lbRefusal->setAlignment(Qt::AlignCenter);
    lbRefusal->hide();

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Return means OK wherever the focus is, unless it is part of a combination taken.
    btnCancel->setAutoDefault(false);
    for (QPushButton *Button : {btnOK, btnCancel})
        Button->setMinimumWidth(DesignScale(*this, MinimumButtonWidth));
    // Escape reaches QDialog::reject, so Cancel is the dialog's cancel button.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnOK);
    Buttons->addWidget(btnCancel);
    Buttons->addStretch();
    auto *Layout = new QVBoxLayout(this);
    const int Margin = DesignScale(*this, Border);
    Layout->setContentsMargins(Margin, Margin, Margin, Margin);
    Layout->addWidget(lbHotKeys);
    Layout->addWidget(rbColorCapture);
    Layout->addWidget(lbColorCaptureKeys);
    Layout->addWidget(rbScreenFreeze);
    Layout->addWidget(lbScreenFreezeKeys);
    Layout->addWidget(lbRefusal);
    Layout->addLayout(Buttons);
    // A fixed dialog border: the window keeps the size its contents give it.
    setMinimumWidth(DesignScale(*this, DesignWidth));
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
    const std::uint8_t VirtualKey = ShortCut::QtKeyToVirtualKey(Key->key(), Key->modifiers());
    // AltGr is no modifier of a shortcut code: dropping it would grab the key alone.
    if ((Key->modifiers() & Qt::GroupSwitchModifier) && VirtualKey != 0 &&
        !ShortCut::IsModifierKey(VirtualKey)) {
        ShowRefusal(TranslatedText("AltGr cannot be part of a hotkey."));
        return true;
    }
    // A combination taken ends here, so that Ctrl+Return or Alt+Escape do not also close
    // the dialog; anything else goes on to the dialog's ordinary handling, where plain
    // Return and Escape are OK and Cancel.
    return FormKeyDown(VirtualKey, ShortCut::ModifiersFromQt(Key->modifiers()));
}

bool TfmHotKey::FormKeyDown(std::uint8_t Key, ShortCut::TModifier Modifiers)
{
    if (Key == 0 || ShortCut::IsModifierKey(Key))
        return false;
    const std::uint16_t Code = ShortCut::KeyToShortCut(Key, Modifiers);
    const bool ForCapture = rbColorCapture->isChecked();
    if (!ForCapture && !rbScreenFreeze->isChecked())
        return false;
    switch (ShortCut::HotkeyProblem(Code)) {
    case ShortCut::THotkeyProblem::None:
        break;
    case ShortCut::THotkeyProblem::TypingKey:
        // Plain Return and Escape close the dialog at once: nothing to explain.
        if (Code != ShortCut::VirtualKey::Return && Code != ShortCut::VirtualKey::Escape)
            ShowRefusal(
                TranslatedText("Hold Ctrl, Alt or Meta with this key: other programs need it for typing."));
        return false;
    case ShortCut::THotkeyProblem::UnknownKey:
    case ShortCut::THotkeyProblem::ModifierAlone:
        return false;
    }
    if (Code == (ForCapture ? FreezeShortCut : CaptureShortCut)) {
        ShowRefusal(TranslatedText("This combination is already the other hotkey."));
        return true;
    }
    (ForCapture ? CaptureShortCut : FreezeShortCut) = Code;
    ShowRefusal({});
    UpdateLabels();
    return true;
}

void TfmHotKey::ShowRefusal(const QString &Text)
{
    lbRefusal->setText(Text);
    lbRefusal->setVisible(!Text.isEmpty());
}

void TfmHotKey::UpdateLabels()
{
    lbColorCaptureKeys->setText(QString::fromStdString(ShortCut::ShortCutToText(CaptureShortCut)));
    lbScreenFreezeKeys->setText(QString::fromStdString(ShortCut::ShortCutToText(FreezeShortCut)));
}
