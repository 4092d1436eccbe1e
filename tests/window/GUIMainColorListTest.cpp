// The colour list at the main window: painting, selection, clicks, keys and the context
// menu, with the list's view and model as the window wires them.
#include "window/GUIMain.h"

#include "list/ColorListModel.h"
#include "list/CommentStore.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestSupport::Child;

using TestSupport::TFakePlatform;

constexpr TColor DarkBlue = 0x800000;  // red 0, green 0, blue 128: white text
constexpr TColor Green101 = 0x006500;  // green 101: black text
constexpr TColor Orange = 0x0080FF;    // FF8000
constexpr TColor LightGrey = 0xC0C0C0; // C0C0C0: black text

// A TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb. Orange,
// 0x0080FF, gives red 0xFF, green 0x80 and blue 0, which reads FF8000.
QRgb Rgb(TColor Color)
{
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Drives the list through the real main window: colours enter by the pick loop, as captures do,
// and clicks go to the view's viewport. Rows have a dependable place on the screen only once the
// window is shown, so tests that use RowRect, Click or ListImage call Show first.
class ColorList : public TestSupport::TMainWindowTest
{
protected:
    // Adds Colors so that the first ends at the top.
    void Add(std::initializer_list<TColor> Colors)
    {
        std::vector<TColor> InOrder(Colors);
        // Each new colour goes on top, so the list is fed backwards. For {Orange, DarkBlue},
        // DarkBlue goes in first and Orange lands above it at row 0. Orange, added last, is also
        // left as the current colour.
        for (auto Color = InOrder.rbegin(); Color != InOrder.rend(); ++Color)
            Window->PickLoop().SetCurrentColor(*Color, true);
    }

    void Show()
    {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    QRect RowRect(int Row) const
    {
        // The rectangle is in the viewport's coordinates, which is why Click and ListImage use the
        // viewport and not the view.
        return Child<TColorListView>(*Window, "lbDraw")->visualRect(Window->ColorList().index(Row));
    }

    void Click(int Row, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(Child<TColorListView>(*Window, "lbDraw")->viewport(), Qt::LeftButton, Modifiers,
                          RowRect(Row).center());
    }

    QImage ListImage() const
    {
        // The image is in device pixels while RowRect is in logical ones. Callers have to multiply
        // by the image's devicePixelRatio before they look up a pixel.
        return Child<TColorListView>(*Window, "lbDraw")->viewport()->grab().toImage();
    }
};

TEST_F(ColorList, AddedColoursGoToTheTopDuplicatesIncluded)
{
    Add({Orange, Orange, DarkBlue});
    ASSERT_EQ(Window->ColorList().Count(), 3);
    EXPECT_EQ(Window->ColorList().Color(0), Orange);
    EXPECT_EQ(Window->ColorList().Color(1), Orange);
    EXPECT_EQ(Window->ColorList().Color(2), DarkBlue);
}

TEST_F(ColorList, RowsAreOneFixedHeight)
{
    Add({Orange, DarkBlue});
    Show();
    EXPECT_EQ(RowRect(0).height(), Window->Scale(20));
    // QRect::bottom() is the last line inside the rectangle. At a scale of 1 row 0 covers 0 to 19
    // and row 1 has to begin at 20, with neither gap nor overlap.
    EXPECT_EQ(RowRect(1).top(), RowRect(0).bottom() + 1);
}

TEST_F(ColorList, EachRowIsFilledWithItsColourAndLetteredInTheContrastingColour)
{
    struct TCase
    {
        const char *Name;
        TColor Color;
        QRgb Text;
        QRgb Other;
    };
    const TCase Cases[] = {
        {"DarkBlueTakesWhite", DarkBlue, qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {"Green101TakesBlack", Green101, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    };
    // The same order as Cases, so that a row's number is also the index of its case.
    Add({DarkBlue, Green101});
    Show();
    const QImage Image = ListImage();
    const qreal Ratio = Image.devicePixelRatio();
    for (int Row = 0; Row < 2; ++Row) {
        const TCase &Case = Cases[Row];
        SCOPED_TRACE(Case.Name);
        const QRect Rect = RowRect(Row);
        // The edge just past the row is scaled first and one is taken off afterwards. At a ratio
        // of 2, a bottom of 19 gives 20 * 2 - 1 = 39; scaling 19 itself would give 38 and lose the
        // last line.
        const QRect Pixels(
            QPoint(qRound(Rect.left() * Ratio), qRound(Rect.top() * Ratio)),
            QPoint(qRound((Rect.right() + 1) * Ratio) - 1, qRound((Rect.bottom() + 1) * Ratio) - 1));
        // The text is smoothed: count the pixels near each candidate colour.
        const auto Near = [](QRgb Pixel, QRgb Target) {
            // The tolerance of 48 keeps the fill out of both counts: DarkBlue's blue of 128 and
            // Green101's green of 101 are farther than that from both 0 and 255. Smoothed pixels
            // between fill and text do not come near the other candidate either.
            return qAbs(qRed(Pixel) - qRed(Target)) < 48 && qAbs(qGreen(Pixel) - qGreen(Target)) < 48 &&
                   qAbs(qBlue(Pixel) - qBlue(Target)) < 48;
        };
        int TextPixels = 0;
        int OtherPixels = 0;
        int BeforeIndent = 0;
        for (int Y = Pixels.top(); Y <= Pixels.bottom(); ++Y)
            for (int X = Pixels.left(); X <= Pixels.right(); ++X) {
                const QRgb Pixel = Image.pixel(X, Y);
                TextPixels += Near(Pixel, Case.Text);
                OtherPixels += Near(Pixel, Case.Other);
                // Only nine of the ten indent pixels are checked, which leaves one for the
                // smoothed edge of the first letter. These have to match the fill exactly.
                if (X < Pixels.left() + qFloor(9 * Ratio) && Pixel != Rgb(Case.Color))
                    ++BeforeIndent;
            }
        EXPECT_EQ(Image.pixel(Pixels.left() + 1, Pixels.center().y()), Rgb(Case.Color));
        EXPECT_GT(TextPixels, 10);
        EXPECT_EQ(OtherPixels, 0);
        EXPECT_EQ(BeforeIndent, 0) << "the text starts ten pixels in";
    }
}

TEST_F(ColorList, InARightToLeftLanguageTheTextEndsTenPixelsInFromTheRightEdge)
{
    // Arabic turns the layout direction round: the text stands at the right, whole.
    Add({DarkBlue});
    // Set before the window is shown, so that the list is laid out and painted from right to left.
    // It applies to the whole application, hence the return to left-to-right as soon as the image
    // is taken, before any check.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Show();
    const QImage Image = ListImage();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const qreal Ratio = Image.devicePixelRatio();
    const QRect Rect = RowRect(0);
    // The last device column of the row, itself included.
    const int Right = qRound((Rect.right() + 1) * Ratio) - 1;
    int Inside = 0;
    int BeyondIndent = 0;
    for (int Y = qRound(Rect.top() * Ratio); Y < qRound((Rect.bottom() + 1) * Ratio); ++Y)
        for (int X = qRound(Rect.left() * Ratio); X <= Right; ++X) {
            // Whatever differs from the fill counts as text, smoothed edges too.
            if (Image.pixel(X, Y) == Rgb(DarkBlue))
                continue;
            // With Right at 199 and a ratio of 1, columns 191 to 199 are the indent and 120 to 190
            // are where text is expected. Text farther left is counted in neither, so a
            // left-aligned entry would fail the check on Inside.
            if (X > Right - qFloor(9 * Ratio))
                ++BeyondIndent;
            else if (X > Right - qRound(80 * Ratio))
                ++Inside;
        }
    EXPECT_GT(Inside, 10) << "the text stands at the right";
    EXPECT_EQ(BeyondIndent, 0) << "nothing within ten pixels of the right edge";
}

TEST_F(ColorList, OnlyTheSelectedRowIsFramed)
{
    // Both rows have the same colour, so a difference between their corner pixels can come only
    // from the frame. The text starts too far in to reach the corner.
    Add({LightGrey, LightGrey});
    Show();
    Click(0);
    const QImage Image = ListImage();
    const qreal Ratio = Image.devicePixelRatio();
    const QPoint Selected(qRound(RowRect(0).left() * Ratio), qRound(RowRect(0).top() * Ratio));
    const QPoint Plain(qRound(RowRect(1).left() * Ratio), qRound(RowRect(1).top() * Ratio));
    EXPECT_NE(Image.pixel(Selected), Rgb(LightGrey));
    EXPECT_EQ(Image.pixel(Plain), Rgb(LightGrey));
}

TEST_F(ColorList, TheRowsTextFollowsTheDisplayTypeButNeverTheCssForm)
{
    Add({Orange});
    EXPECT_EQ(Window->ColorList().EntryText(0), "FF8000");
    Child<QAction>(*Window, "acShowCss")->setChecked(true);
    EXPECT_EQ(Window->ColorList().EntryText(0), "FF8000");
    // This display type writes the bytes from blue to red, so FF8000 becomes $0080FF.
    Child<QComboBox>(*Window, "cmbDisplayType")->setCurrentIndex(12);
    EXPECT_EQ(Window->ColorList().EntryText(0), "$0080FF");
    // The comment is stored for the colour and not for a row, and the row's text picks it up
    // without the colour being added again.
    Window->Comments().SetComment(Orange, "sunset", false);
    EXPECT_EQ(Window->ColorList().EntryText(0), "$0080FF sunset");
}

TEST_F(ColorList, ClickingAnEntryMakesItCurrentWithoutAddingIt)
{
    // Orange was added last and is current, so the click on row 1 has a change to make.
    Add({Orange, DarkBlue});
    Show();
    Click(1);
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 1);
    EXPECT_EQ(Window->PickLoop().CurrentColor(), DarkBlue);
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "000080");
    EXPECT_EQ(Window->ColorList().Count(), 2);
}

TEST_F(ColorList, AClickCannotClearTheSelection)
{
    Add({Orange, DarkBlue});
    Show();
    Click(0);
    ASSERT_EQ(Window->ColorList().SelectedIndex(), 0);
    // One row height below the last line of row 1. At a scale of 1 that is 39 + 20 = 59, where a
    // third row would be if there were one.
    QTest::mouseClick(Child<TColorListView>(*Window, "lbDraw")->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, RowRect(1).bottom() + Window->Scale(20)));
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 0) << "a click below the entries";
    // Ctrl with a click, and Ctrl with Space below, are the usual ways to toggle a selected item
    // off in a Qt view.
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 0) << "Ctrl and a click";
    Child<TColorListView>(*Window, "lbDraw")->setFocus();
    QTest::keyClick(Child<TColorListView>(*Window, "lbDraw"), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 0) << "Ctrl and Space";
}

TEST_F(ColorList, TheSelectionStaysOnItsEntryWhenColoursArrive)
{
    Add({Orange, DarkBlue});
    Show();
    Click(1);
    // The new colour takes row 0 and pushes DarkBlue from row 1 to row 2. The model's index and
    // the view's row are kept apart, so both are checked.
    Window->PickLoop().SetCurrentColor(Green101, true);
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 2);
    EXPECT_EQ(Child<TColorListView>(*Window, "lbDraw")->SelectedRow(), 2);
}

TEST_F(ColorList, TheProgramsSelectionShowsInTheView)
{
    Add({Orange, DarkBlue});
    Window->ColorList().SetSelectedIndex(1);
    EXPECT_EQ(Child<TColorListView>(*Window, "lbDraw")->SelectedRow(), 1);
    // Emptying the list has to take the view's selection with it; -1 means that no row is
    // selected.
    Window->ColorList().Clear();
    EXPECT_EQ(Child<TColorListView>(*Window, "lbDraw")->SelectedRow(), -1);
}

TEST_F(ColorList, TheContextMenuOffersTheColourOperations)
{
    ASSERT_NE(Child<QMenu>(*Window, "pmColorOperations"), nullptr);
    Add({Orange});
    Show();
    // Carries the same point twice, in viewport and in global coordinates. sendEvent delivers it
    // at once and does not take ownership, so it can live on the stack.
    QContextMenuEvent Event(
        QContextMenuEvent::Mouse, RowRect(0).center(),
        Child<TColorListView>(*Window, "lbDraw")->viewport()->mapToGlobal(RowRect(0).center()));
    QCoreApplication::sendEvent(Child<TColorListView>(*Window, "lbDraw")->viewport(), &Event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QMenu>(*Window, "pmColorOperations")->isVisible(); }));
    // An open menu is a popup that takes mouse and keyboard input, so it is not left to the tests
    // that follow.
    Child<QMenu>(*Window, "pmColorOperations")->close();
}

// Texts for the view, counting how often a row's colour is read: once for every row painted.
class TCountingModel : public QStringListModel
{
public:
    QVariant data(const QModelIndex &Index, int Role) const override
    {
        if (Role == TColorListModel::ColorRole)
            ++ColorReads;
        return QStringListModel::data(Index, Role);
    }

    // Mutable because data() is const, yet has to count its calls.
    mutable int ColorReads = 0;
};

// The view by itself, on a plain string model and without the main window. The model is declared
// before the view so that it is destroyed after it.
class ColorListView : public testing::Test
{
protected:
    void SetUp() override
    {
        Model.setStringList({"a", "b", "c", "d"});
        View.setModel(&Model);
        View.SetItemHeight(20);
        QObject::connect(&View, &TColorListView::KeyDown, [this](int Key) { Keys.push_back(Key); });
    }

    TCountingModel Model;
    TColorListView View;
    std::vector<int> Keys;
};

TEST_F(ColorListView, KeysReachTheOwnerAsVirtualKeys)
{
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    QTest::keyClick(&View, Qt::Key_Delete);
    QTest::keyClick(&View, Qt::Key_Return);
    // Virtual-key codes and not Qt's own: 46 is Delete and 13 is Return.
    EXPECT_EQ(Keys, (std::vector<int>{46, 13}));
}

TEST_F(ColorListView, OnlyTheVisibleRowsArePainted)
{
    QStringList Many;
    for (int Row = 0; Row < 100000; ++Row)
        Many.append(QString::number(Row));
    Model.setStringList(Many);
    int &Painted = Model.ColorReads;
    View.resize(200, 120);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    // Showing the window has already painted rows, so the count starts again here. The grab below
    // then paints the viewport once, synchronously.
    Painted = 0;
    View.viewport()->grab();
    EXPECT_GT(Painted, 0);
    // The rows that fit, plus one cut off at either edge. A viewport 120 high with rows of 20
    // allows 120 / 20 + 2 = 8 reads out of 100000 rows.
    EXPECT_LE(Painted, View.viewport()->height() / View.ItemHeight() + 2);
}

TEST_F(ColorListView, DragsFromElsewhereAreRefused)
{
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    QMimeData Data;
    Data.setText("from another program");
    // Offers both moving and copying with the left button down, so a refusal cannot be put down to
    // a missing action. No drag was started in the view, so the data is foreign to it.
    QDragEnterEvent Event(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, &Data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(View.viewport(), &Event);
    EXPECT_FALSE(Event.isAccepted());
}

} // namespace
