// The colour list's core at the window: its model, painting, selection and additions.
#include "main/GUIMain.h"

#include "list/ColorListModel.h"
#include "list/GUITypes.h"
#include "main/GUIColorListView.h"

#include <QPainter>

namespace {

// The text starts this far right of the row's left edge.
constexpr int TextIndent = 10;

} // namespace

// Sets up the two-way link between list view and model. It uses FComments and lbDraw, so both must
// exist before it runs.
void TfmZozezIruved::ConnectColorList()
{
    FColorList = std::make_unique<TColorListModel>(*FComments);
    // Entries are always written without the CSS form, whatever acShowCss says; only the edit
    // field and the copy command follow that switch.
    FColorList->SetTextFunction([this](TColor Color) { return ColorToText(Color, false); });
    lbDraw->setModel(FColorList.get());

    // The model keeps the selected index that the commands read; the view shows it.
    lbDraw->OnSelectionChanged = [this](int Row) {
        if (FColorList)
            FColorList->SetSelectedIndex(Row);
    };
    // This is the way back: when the model's index changes, the view is moved to the same row and
    // the actions are brought up to date.
    connect(FColorList.get(), &TColorListModel::SelectedIndexChanged, this, [this](int Index) {
        lbDraw->SelectRow(Index);
        UpdateActions();
    });
    const auto Update = [this] { UpdateActions(); };
    connect(FColorList.get(), &QAbstractItemModel::rowsInserted, this, Update);
    connect(FColorList.get(), &QAbstractItemModel::rowsRemoved, this, Update);
    connect(FColorList.get(), &QAbstractItemModel::rowsMoved, this, Update);
    connect(FColorList.get(), &QAbstractItemModel::modelReset, this, Update);
}

int TfmZozezIruved::SelectedIndex() const
{
    // Callers test for a negative index, so a list that has not been created yet looks the same to
    // them as one with no selection.
    return FColorList ? FColorList->SelectedIndex() : -1;
}

void TfmZozezIruved::AddCurrentColor()
{
    FColorList->AddCurrentColor(FCurrentColor);
}

void TfmZozezIruved::lbDrawClick()
{
    const int Index = SelectedIndex();
    // False keeps the click from adding the colour to the list a second time.
    if (Index >= 0)
        SetCurrentColor(FColorList->Color(Index), false);
}

void TfmZozezIruved::lbDrawDrawItem(QPainter &Canvas, int Index, const QRect &Rect)
{
    if (!FColorList || !FComments)
        return;
    const TColor Color = FColorList->Color(Index);
    const TRGB RGB = SplitColor(Color);
    Canvas.fillRect(Rect, QColor(RGB.R, RGB.G, RGB.B));

    std::string Text = ColorToText(Color, false);
    const std::string &Comment = FComments->GetComment(Color);
    // The comment belongs to the colour, so two entries of the same colour show the same one.
    if (!Comment.empty())
        Text.append(" ").append(Comment);

    const TRGB TextColor = SplitColor(ContrastColor(RGB));
    Canvas.setPen(QColor(TextColor.R, TextColor.G, TextColor.B));
    Canvas.setBrush(Qt::NoBrush);
    // The rectangle is shifted, not narrowed, and clipping to it is off, so a long text runs on
    // past its right edge.
    Canvas.drawText(Rect.translated(TextIndent, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                    QString::fromStdString(Text));
}
