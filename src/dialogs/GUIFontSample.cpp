/*
 * Shows a sample text in a chosen font, size and colour pair, with contrast verdicts, a suggested
 * text colour and a simulation of colour-blind sight under it. The constructor builds the
 * controls, and showing the window picks the first two colours. From then on each choice goes
 * through InputChange, which reads the boxes, restyles the sample, rewrites the lines and ends in
 * ArrangeControls. Geometry is set by hand there rather than by Qt layouts, so a new control needs
 * a place in that method.
 */
#include "dialogs/GUIFontSample.h"

#include "base/DesignScale.h"
#include "base/UserLocale.h"
#include "color/ContrastSuggestion.h"
#include "color/GUIQColor.h"
#include "lang/GUILang.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLineEdit>
#include <QScreen>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr int ColorRole = Qt::UserRole;

// Design geometry, in pixels at 120 pixels per inch.
constexpr int ClientWidth = 450;
// Taller than the sample alone needs: the contrast lines, the suggestion and the vision
// choice sit under it.
constexpr int ClientHeight = 380;
constexpr int Border = 10;
constexpr int PanelHeight = 111;
constexpr int FontBoxWidth = 318;
constexpr int SizeBoxWidth = 84;
constexpr int ColorLabelTop = 44;
constexpr int ColorBoxWidth = 200;
constexpr int ColorItemHeight = 20;
constexpr int WindowFontPoints = 9;
// The largest size the size box takes typed.
constexpr int MaxTypedFontSize = 999;
constexpr int RowGap = 4;
constexpr int SimulateBoxWidth = 150;

// The simulation box is filled from this array in this order, and SelectedVision uses the box's
// row as an index into it.
constexpr TVisionType VisionTypes[] = {TVisionType::Normal, TVisionType::Protanopia,
                                       TVisionType::Deuteranopia, TVisionType::Tritanopia,
                                       TVisionType::Achromatopsia};

const char *const SampleHeading = "Lazy Jumping";
const char *const SampleBody =
    "Quick brown fox jumps over the lazy dog. Every good cow, fox, squirrel, and zebra likes to jump over "
    "happy dogs. Now is the time for all quick brown dogs to jump over the lazy lynx.";

QPixmap Swatch(TColor Color, int Side)
{
    QPixmap Picture(Side, Side);
    Picture.fill(ToQColor(Color));
    QPainter Painter(&Picture);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, hence
    // Side - 1: for a side of 16 it runs from pixel 0 to 15.
    Painter.setPen(Qt::black);
    Painter.drawRect(0, 0, Side - 1, Side - 1);
    return Picture;
}

void SetColors(QLabel &Label, TColor Text, TColor Background)
{
    // Works on a copy of the label's palette, so its other roles stay as they are. The Window role
    // is painted only because the sample labels have autoFillBackground set.
    QPalette Palette = Label.palette();
    Palette.setColor(QPalette::WindowText, ToQColor(Text));
    Palette.setColor(QPalette::Window, ToQColor(Background));
    Label.setPalette(Palette);
}

TColor SelectedColor(const QComboBox &Box)
{
    // With nothing chosen the data is an invalid QVariant and this gives 0, which is black and not
    // an error, so InputChange checks the indexes before it calls this.
    return Box.currentData(ColorRole).toUInt();
}

} // namespace

TfmFontSample::TfmFontSample(TComments Comments, TColorTextFunction ColorToText, std::vector<TColor> Colors,
                             QWidget *CentreOn)
    : FComments(std::move(Comments)), FColorToText(std::move(ColorToText)), FColors(std::move(Colors)),
      FCentreOn(CentreOn)
{
    // The window deletes itself when closed, so it has to be created with new, and a plain pointer
    // to it dangles afterwards. CentreOn does not become its parent; it only gives the place to
    // open at.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont WindowFont = font();
    WindowFont.setPointSize(WindowFontPoints);
    setFont(WindowFont);

    pnMain = new QWidget(this);
    cmbFont = new QComboBox(pnMain);
    cmbFontSize = new QComboBox(pnMain);
    cmbFontSize->setEditable(true);
    // A typed size is used but not added to the drop-down list.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setMaxVisibleItems(20);
    for (int Size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 96}) {
        cmbFontSize->addItem(QString::number(Size));
    }
    cmbFontSize->setCurrentIndex(cmbFontSize->findText(QStringLiteral("12")));
    // Only sizes can be typed; an empty box still reads as the fallback size.
    cmbFontSize->setValidator(new QIntValidator(1, MaxTypedFontSize, cmbFontSize));
    lbFore = new QLabel(pnMain);
    lbBack = new QLabel(pnMain);
    cmbForeColor = new QComboBox(pnMain);
    cmbBackColor = new QComboBox(pnMain);

    lbHeader = new QLabel(this);
    lbBody = new QLabel(this);
    lbContrast = new QLabel(this);
    lbNonText = new QLabel(this);
    lbAPCA = new QLabel(this);
    lbSuggestionSwatch = new QLabel(this);
    lbSuggestion = new QLabel(this);
    pbAddSuggestion = new QPushButton(TranslatedText("Add to list"), this);
    lbSimulate = new QLabel(TranslatedText("Simulate") + QStringLiteral(":"), this);
    cmbSimulate = new QComboBox(this);
    for (const TVisionType Vision : VisionTypes) {
        cmbSimulate->addItem(TranslatedText(VisionTypeCaption(Vision)), static_cast<int>(Vision));
    }
    lbSimulate->setBuddy(cmbSimulate);
    lbSimulatedContrast = new QLabel(this);
    // Shown once there is a suggestion to take.
    lbSuggestionSwatch->hide();
    pbAddSuggestion->hide();
    for (QLabel *Sample : {lbHeader, lbBody}) {
        // Word wrap is also what makes heightForWidth give a usable height, which ArrangeControls
        // and GrowToShowTheWholeSample rely on.
        Sample->setWordWrap(true);
        Sample->setAutoFillBackground(true);
        Sample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    FormCreate();

    // Refreshes the sample first, then reports the font, with the size already passed through
    // FontSizeFromText: an emptied size box is reported as 12.
    const auto FontChosen = [this] {
        InputChange();
        emit SampleFontChosen(cmbFont->currentText(),
                              FontSizeFromText(cmbFontSize->currentText().toStdString()));
    };
    // The activated signals come from the user's choices only. Code that calls setCurrentIndex
    // gets no refresh from them and has to call InputChange itself, as FormShow and
    // pbAddSuggestionClick do.
    connect(cmbFont, &QComboBox::activated, this, FontChosen);
    connect(cmbFontSize, &QComboBox::textActivated, this, FontChosen);
    // Fires at each keystroke, so the sample follows the typing, while SampleFontChosen waits
    // until a size is picked or the editing is finished.
    connect(cmbFontSize, &QComboBox::editTextChanged, this, [this] { InputChange(); });
    connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, FontChosen);
    connect(cmbForeColor, &QComboBox::activated, this, [this] { InputChange(); });
    connect(cmbBackColor, &QComboBox::activated, this, [this] { InputChange(); });
    connect(cmbSimulate, &QComboBox::activated, this, [this] { InputChange(); });
    connect(pbAddSuggestion, &QPushButton::clicked, this, [this] { pbAddSuggestionClick(); });

    setMinimumSize(DesignScale(*this, ColorBoxWidth), DesignScale(*this, PanelHeight + 2 * Border));
    resize(DesignScale(*this, ClientWidth), DesignScale(*this, ClientHeight));
}

void TfmFontSample::FormCreate()
{
    // The names go to UTF-8 and back because PlainFamilyNames works on std::string. The box
    // therefore holds names without the foundry, and those are what InputChange sets as the font
    // family.
    std::vector<std::string> Families;
    for (const QString &Family : QFontDatabase::families())
        Families.push_back(Family.toStdString());
    for (const std::string &Family : PlainFamilyNames(Families))
        cmbFont->addItem(QString::fromStdString(Family));
    if (cmbFont->count() > 0) {
        cmbFont->setCurrentIndex(0);
    }
    lbHeader->setText(QString::fromLatin1(SampleHeading));
    lbBody->setText(QString::fromLatin1(SampleBody));
    ColorBoxColorGetColors(cmbForeColor);
    ColorBoxColorGetColors(cmbBackColor);
}

void TfmFontSample::ColorBoxColorGetColors(QComboBox *Box)
{
    const int ItemHeight = DesignScale(*this, ColorItemHeight);
    // The swatch leaves a little air in its row: at 120 pixels per inch, 20 - 4 = 16. The side is
    // stored as the box's icon size, where pbAddSuggestionClick reads it back.
    const int SwatchSide = ItemHeight - DesignScale(*this, 4);
    Box->setIconSize(QSize(SwatchSide, SwatchSide));
    for (const TColorBoxItem &Item : ColorBoxItems(FColors, FComments, FColorToText)) {
        // The colour travels as unsigned int in the item's data, the type SelectedColor reads, so
        // the text can take any notation without being parsed again.
        Box->addItem(QIcon(Swatch(Item.Color, SwatchSide)), QString::fromStdString(Item.Text),
                     QVariant::fromValue(static_cast<unsigned int>(Item.Color)));
        Box->setItemData(Box->count() - 1, QSize(0, ItemHeight), Qt::SizeHintRole);
    }
    // A box starts with nothing chosen; the window chooses when it is shown.
    Box->setCurrentIndex(-1);
}

void TfmFontSample::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // A window restored from an icon is shown again by the window system: keep its choice.
    if (!Event->spontaneous()) {
        FormShow();
    }
}

void TfmFontSample::FormShow()
{
    // The steps below depend on their order: the colours have to be chosen before InputChange does
    // any work, and InputChange has to set the fonts and geometry before the missing height can be
    // measured.
    if (FCentreOn) {
        QRect Frame = frameGeometry();
        Frame.moveCenter(FCentreOn->frameGeometry().center());
        move(Frame.topLeft());
    }
    cmbForeColor->setCurrentIndex(0);
    // The second colour becomes the background, so the pair differs when the list does. With a
    // single colour nothing is chosen here, and InputChange returns without styling the sample.
    cmbBackColor->setCurrentIndex(cmbBackColor->count() > 1 ? 1 : -1);
    InputChange();
    GrowToShowTheWholeSample();
}

void TfmFontSample::SetSampleFont(const QString &Family, int Size)
{
    // The match ignores case. A family that is empty or not in the box leaves the current choice
    // alone.
    if (const int Index = cmbFont->findText(Family, Qt::MatchFixedString); !Family.isEmpty() && Index >= 0)
        cmbFont->setCurrentIndex(Index);
    // Setting the text raises editTextChanged and so runs InputChange, which does nothing while no
    // colours are chosen. SampleFontChosen is not emitted, so restoring a font does not report it
    // as a new choice.
    if (Size > 0 && Size <= MaxTypedFontSize)
        cmbFontSize->setEditText(QString::number(Size));
}

// The window opens tall enough for the whole sample in its font (within the screen): a
// sample cut at the bottom reads as a broken window.
void TfmFontSample::GrowToShowTheWholeSample()
{
    // What the two labels need at their present width, less what they have. If they need 40 + 150
    // and ArrangeControls gave them 40 + 90, then 60 is missing.
    const int Missing = lbHeader->heightForWidth(lbHeader->width()) +
                        lbBody->heightForWidth(lbBody->width()) - lbHeader->height() - lbBody->height();
    if (Missing <= 0)
        return;
    int Height = height() + Missing;
    // The title bar and borders count against the screen too: with 1040 pixels available and 30
    // taken by the frame, the contents can be at most 1010 high.
    if (const QScreen *Screen = screen())
        Height =
            std::min(Height, Screen->availableGeometry().height() - (frameGeometry().height() - height()));
    // The screen limit can come out below the present height; the window is then left as it is,
    // not shrunk.
    if (Height > height())
        resize(width(), Height);
}

void TfmFontSample::InputChange()
{
    // Signals can arrive before the colours are chosen, and a box without entries has no choice to
    // read. The sample and its lines then keep their last state.
    if (cmbFont->currentIndex() < 0 || cmbForeColor->currentIndex() < 0 || cmbBackColor->currentIndex() < 0) {
        return;
    }
    const TColor Text = SelectedColor(*cmbForeColor);
    const TColor Background = SelectedColor(*cmbBackColor);
    // The sample shows the pair as the chosen reader sees it; the lines above the vision
    // choice always judge the colours themselves.
    const TVisionType Vision = SelectedVision();
    const TColor SeenText = SimulateVision(Text, Vision);
    const TColor SeenBackground = SimulateVision(Background, Vision);

    // Starts from the label's current font, so only family and size change and its other
    // properties carry over.
    QFont BodyFont = lbBody->font();
    BodyFont.setFamily(cmbFont->currentText());
    BodyFont.setPointSize(FontSizeFromText(cmbFontSize->currentText().toStdString()));
    lbBody->setFont(BodyFont);
    SetColors(*lbBody, SeenText, SeenBackground);

    // The heading follows the body's family and size; whatever else the body's font carries, only
    // bold is left on here.
    QFont HeaderFont = BodyFont;
    HeaderFont.setBold(true);
    HeaderFont.setItalic(false);
    HeaderFont.setUnderline(false);
    HeaderFont.setStrikeOut(false);
    lbHeader->setFont(HeaderFont);
    SetColors(*lbHeader, SeenText, SeenBackground);

    const std::string DecimalSeparator = UserDecimalSeparator();
    lbContrast->setText(QString::fromStdString(ContrastLineText(Text, Background, DecimalSeparator)));
    lbNonText->setText(QString::fromStdString(NonTextLineText(Text, Background)));
    lbAPCA->setText(QString::fromStdString(APCALineText(Text, Background, DecimalSeparator)));
    ShowSuggestion(Text, Background);
    // Without a simulation this line would repeat the contrast line, so it is emptied.
    // ArrangeControls keeps its row in any case, so the lines above do not jump.
    lbSimulatedContrast->setText(
        Vision == TVisionType::Normal
            ? QString()
            : QString::fromStdString(ContrastLineText(SeenText, SeenBackground, DecimalSeparator)));
    // The new font changes how high the heading wraps, and the new texts change size hints, so the
    // places have to be worked out again even though the window kept its size.
    ArrangeControls();
}

void TfmFontSample::ShowSuggestion(TColor Text, TColor Background)
{
    // Cleared first, so that a pair already at AAA leaves no old colour behind for the button to
    // add.
    FSuggestion.reset();
    const std::optional<TContrastLevel> Level = SuggestedLevel(Text, Background);
    if (Level) {
        // May come back empty; the line then says that no colour passes, and the swatch and button
        // are hidden below.
        FSuggestion = NearestPassingColor(Text, Background, *Level);
        lbSuggestion->setText(QString::fromStdString(SuggestionLineText(*Level, FSuggestion)));
    } else {
        lbSuggestion->clear();
    }
    if (FSuggestion) {
        const int Side = lbSuggestion->sizeHint().height();
        lbSuggestionSwatch->setPixmap(Swatch(*FSuggestion, Side));
    }
    lbSuggestionSwatch->setVisible(FSuggestion.has_value());
    pbAddSuggestion->setVisible(FSuggestion.has_value());
}

TVisionType TfmFontSample::SelectedVision() const
{
    const int Index = cmbSimulate->currentIndex();
    // Row and array index agree only while the box keeps the order of VisionTypes; sorting the box
    // or inserting a row would pick the wrong vision.
    return Index < 0 ? TVisionType::Normal : VisionTypes[Index];
}

void TfmFontSample::pbAddSuggestionClick()
{
    if (!FSuggestion) {
        return;
    }
    const TColor Color = *FSuggestion;
    // The list puts a new colour on top; the boxes follow it, and the sample takes it as
    // its text colour at once.
    FColors.insert(FColors.begin(), Color);
    const int SwatchSide = cmbForeColor->iconSize().height();
    // The new entry goes into row 0 of both boxes to match FColors. Qt moves the current index
    // along with its item, so the background keeps its colour although its row number grows by
    // one.
    for (QComboBox *Box : {cmbForeColor, cmbBackColor}) {
        const std::vector<TColorBoxItem> Items = ColorBoxItems({Color}, FComments, FColorToText);
        Box->insertItem(0, QIcon(Swatch(Color, SwatchSide)), QString::fromStdString(Items.front().Text),
                        QVariant::fromValue(static_cast<unsigned int>(Color)));
        Box->setItemData(0, QSize(0, DesignScale(*this, ColorItemHeight)), Qt::SizeHintRole);
    }
    cmbForeColor->setCurrentIndex(0);
    emit AddColorToList(Color);
    // Setting the index in code raises no activated signal, so the refresh is called here. It also
    // looks for the next suggestion: if the new pair reaches AA for normal text, the search moves
    // on to AAA.
    InputChange();
}

void TfmFontSample::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    ArrangeControls();
}

// The controls keep their design places; the right-hand ones follow the right edge and the
// sample takes whatever height is left, so no font size can make the window grow.
void TfmFontSample::ArrangeControls()
{
    const int Margin = DesignScale(*this, Border);
    // Held at 0 or more because a window narrower than its two margins would otherwise pass
    // negative widths on to the controls.
    const int Inner = std::max(0, width() - 2 * Margin);
    const int PanelBottom = Margin + DesignScale(*this, PanelHeight);
    pnMain->setGeometry(Margin, Margin, Inner, PanelBottom - Margin);

    const int BoxHeight = cmbFont->sizeHint().height();
    const int SizeWidth = DesignScale(*this, SizeBoxWidth);
    // Children of pnMain are placed from the panel's own corner, so no margin is added. At the
    // design width Inner is 450 - 20 = 430 and the font box gets min(318, 346) = 318; in a narrow
    // window it gives way and the size box keeps its 84.
    cmbFont->setGeometry(0, 0, std::min(DesignScale(*this, FontBoxWidth), std::max(0, Inner - SizeWidth)),
                         BoxHeight);
    cmbFontSize->setGeometry(Inner - SizeWidth, 0, SizeWidth, BoxHeight);

    const int LabelTop = DesignScale(*this, ColorLabelTop);
    const int LabelHeight = lbFore->sizeHint().height();
    const int ColorTop = LabelTop + LabelHeight + DesignScale(*this, 3);
    // Half of Inner is the limit, so the left box cannot run into the right one, which starts at
    // Middle.
    const int ColorWidth = std::min(DesignScale(*this, ColorBoxWidth), Inner / 2);
    const int Middle = Inner / 2;
    lbFore->setGeometry(0, LabelTop, ColorWidth, LabelHeight);
    lbBack->setGeometry(Middle, LabelTop, ColorWidth, LabelHeight);
    cmbForeColor->setGeometry(0, ColorTop, ColorWidth, cmbForeColor->sizeHint().height());
    cmbBackColor->setGeometry(Middle, ColorTop, ColorWidth, cmbBackColor->sizeHint().height());

    // The lines under the sample, from the bottom up: the contrast as the chosen reader
    // sees it; the button that takes the suggestion, with the vision choice at the right;
    // the suggestion; APCA; the non-text verdict; the contrast line.
    const int Gap = DesignScale(*this, RowGap);
    // One height, taken from the contrast line, serves all the text rows, so a row with an empty
    // label takes the same room as a filled one.
    const int LineHeight = lbContrast->sizeHint().height();
    const int ControlHeight =
        std::max({cmbSimulate->sizeHint().height(), pbAddSuggestion->sizeHint().height(), LineHeight});
    // For example, with a height of 380, a margin of 10, a gap of 4, lines of 20 and controls of
    // 30, the tops are 350, 320, 296, 272, 252 and 232, the last being the contrast line.
    const int SimulatedTop = height() - Margin - LineHeight;
    const int ControlTop = SimulatedTop - ControlHeight;
    const int SuggestionTop = ControlTop - Gap - LineHeight;
    const int APCATop = SuggestionTop - Gap - LineHeight;
    const int NonTextTop = APCATop - LineHeight;
    // In a low window the contrast line stops at the panel's lower edge and does not slide over
    // the font and colour boxes; SampleRoom is then 0.
    const int ContrastTop = std::max(PanelBottom, NonTextTop - LineHeight);
    lbContrast->setGeometry(Margin, ContrastTop, Inner, LineHeight);
    lbNonText->setGeometry(Margin, NonTextTop, Inner, LineHeight);
    lbAPCA->setGeometry(Margin, APCATop, Inner, LineHeight);

    const int SwatchSide = LineHeight;
    const int SwatchRoom = SwatchSide + Gap;
    lbSuggestionSwatch->setGeometry(Margin, SuggestionTop, SwatchSide, SwatchSide);
    lbSuggestion->setGeometry(Margin + SwatchRoom, SuggestionTop, std::max(0, Inner - SwatchRoom),
                              LineHeight);
    // The limit of half the width leaves room in the same row for the vision choice, whatever
    // length the translated caption has.
    const int ButtonWidth = std::min(pbAddSuggestion->sizeHint().width(), Inner / 2);
    pbAddSuggestion->setGeometry(Margin, ControlTop, ButtonWidth, ControlHeight);

    const int SimulateLabelWidth = lbSimulate->sizeHint().width();
    // Wide enough for the longest vision name in the window's language.
    const int SimulateBox =
        std::min(std::max(DesignScale(*this, SimulateBoxWidth), cmbSimulate->sizeHint().width()),
                 std::max(0, Inner - ButtonWidth - 2 * Gap - SimulateLabelWidth));
    // Laid out from the right edge leftwards: first the box, then a gap, then its label. The box's
    // width was already cut to what the button and label leave over.
    const int SimulateBoxLeft = Margin + Inner - SimulateBox;
    cmbSimulate->setGeometry(SimulateBoxLeft, ControlTop, SimulateBox, ControlHeight);
    lbSimulate->setGeometry(SimulateBoxLeft - Gap - SimulateLabelWidth, ControlTop, SimulateLabelWidth,
                            ControlHeight);
    lbSimulatedContrast->setGeometry(Margin, SimulatedTop, Inner, LineHeight);

    const int SampleRoom = std::max(0, ContrastTop - PanelBottom);
    // The heading has first claim on the room and the body gets the rest. With 111 free and a
    // heading of 40 the body gets 71; a heading that needs more than 111 is cut there and the body
    // gets 0.
    const int HeaderHeight = std::min(lbHeader->heightForWidth(Inner), SampleRoom);
    lbHeader->setGeometry(Margin, PanelBottom, Inner, std::max(0, HeaderHeight));
    lbBody->setGeometry(Margin, PanelBottom + HeaderHeight, Inner, std::max(0, SampleRoom - HeaderHeight));
}
