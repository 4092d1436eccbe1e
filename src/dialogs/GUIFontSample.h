#pragma once

#include "dialogs/FontSampleItems.h"
#include "list/CommentStore.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;

/// The text sample window: a heading and a paragraph in a text colour on a background
/// colour, both chosen from the colour list as it was when the window opened, in any
/// installed font and size, with the WCAG contrast of the two colours under it.
/// Modeless; it frees itself when closed, so create it with new and let it go.
class TfmFontSample : public QWidget
{
    Q_OBJECT

public:
    /// Comments and Colors are copies of the colour list's comment store and entries (top
    /// first); ColorToText gives each colour its text. Later changes to the list do not
    /// reach the window. CentreOn, when given, is the window it opens centred over; it does
    /// not own the window.
    TfmFontSample(TComments Comments, TColorTextFunction ColorToText, std::vector<TColor> Colors,
                  QWidget *CentreOn = nullptr);

    QWidget *pnMain = nullptr;
    QComboBox *cmbFont = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QComboBox *cmbForeColor = nullptr;
    QComboBox *cmbBackColor = nullptr;
    QLabel *lbBack = nullptr;
    QLabel *lbBody = nullptr;
    QLabel *lbFore = nullptr;
    QLabel *lbHeader = nullptr;
    QLabel *lbContrast = nullptr;

    /// Shows the chosen font, size and colours in the sample and the contrast line.
    void InputChange();

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void FormCreate();
    void FormShow();
    void ColorBoxColorGetColors(QComboBox *Box);
    void ArrangeControls();

    TComments FComments;
    TColorTextFunction FColorToText;
    std::vector<TColor> FColors;
    QPointer<QWidget> FCentreOn;
};
