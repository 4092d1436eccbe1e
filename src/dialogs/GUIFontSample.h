#pragma once

#include "dialogs/FontSampleItems.h"
#include "list/CommentStore.h"

#include "color/VisionSimulation.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

/// The text sample window: a heading and a paragraph in a text colour on a background
/// colour, both chosen from the colour list as it was when the window opened, in any
/// installed font and size, with the WCAG contrast of the two colours under it, the
/// non-text verdict, the advisory APCA contrast, the nearest passing text colour and a
/// choice of colour vision that repaints the sample as that reader sees it.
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
    QLabel *lbNonText = nullptr;
    QLabel *lbAPCA = nullptr;
    QLabel *lbSuggestionSwatch = nullptr;
    QLabel *lbSuggestion = nullptr;
    QPushButton *pbAddSuggestion = nullptr;
    QLabel *lbSimulate = nullptr;
    QComboBox *cmbSimulate = nullptr;
    QLabel *lbSimulatedContrast = nullptr;

    /// Shows the chosen font, size and colours in the sample and the contrast line.
    void InputChange();

    /// Chooses the font family and size the window opens with, as the user chose them
    /// last: a family that is not installed, or size 0, leaves the window's default.
    void SetSampleFont(const QString &Family, int Size);

    /// Puts the suggested colour into the colour list (through AddColorToList) and into
    /// this window's boxes, as the text colour.
    void pbAddSuggestionClick();

signals:
    /// The user asked for Color to join the colour list.
    void AddColorToList(TColor Color);
    /// The user chose another font family or size.
    void SampleFontChosen(const QString &Family, int Size);

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void FormCreate();
    void FormShow();
    void ColorBoxColorGetColors(QComboBox *Box);
    void ArrangeControls();
    void GrowToShowTheWholeSample();
    void ShowSuggestion(TColor Text, TColor Background);
    TVisionType SelectedVision() const;

    TComments FComments;
    TColorTextFunction FColorToText;
    std::vector<TColor> FColors;
    std::optional<TColor> FSuggestion;
    QPointer<QWidget> FCentreOn;
};
