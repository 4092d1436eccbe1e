#pragma once

#include "os/ShortCut.h"

#include <QDialog>

#include <cstdint>

class QEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

/// The hotkey dialog: the user presses the combination for the selected row. The caller
/// writes both codes, shows the dialog modally and reads them back when it returns
/// Accepted. The hotkeys themselves must be off meanwhile, or their presses never arrive.
class TfmHotKey final : public QDialog
{
    Q_OBJECT

public:
    explicit TfmHotKey(QWidget *Owner = nullptr);
    ~TfmHotKey() override;
    TfmHotKey(const TfmHotKey &) = delete;
    TfmHotKey &operator=(const TfmHotKey &) = delete;

    std::uint16_t CaptureShortCut = 0;
    std::uint16_t FreezeShortCut = 0;

    /// A key pressed while the dialog is open (Key a virtual-key number). A modifier
    /// alone, or a key without a virtual-key number (AltGr, Compose: storing 0 would
    /// silently remove the hotkey), changes nothing. A combination that may be a hotkey
    /// becomes the code of the checked row; one that would take a typing key from other
    /// programs, or that the other row already has, is refused with a line that says why.
    /// True when the combination was taken.
    bool FormKeyDown(std::uint8_t Key, ShortCut::TModifier Modifiers);

    /// Both labels show their code as text.
    void UpdateLabels();

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateComponents();
    void FormCreate();
    void FormShow();
    void ShowRefusal(const QString &Text);

    QLabel *lbColorCaptureKeys = nullptr;
    QLabel *lbScreenFreezeKeys = nullptr;
    QLabel *lbHotKeys = nullptr;
    QLabel *lbRefusal = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QRadioButton *rbColorCapture = nullptr;
    QRadioButton *rbScreenFreeze = nullptr;
};
