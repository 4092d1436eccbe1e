#include "window/GUIListDialogs.h"

#include "color/GUIQColor.h"

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room beside a window title for the window manager's buttons and frame, in average
// character widths of the title's font.
constexpr int TitleFrameCharacters = 16;
// The shortest text field of the comment dialog, in average character widths.
constexpr int CommentFieldCharacters = 40;

} // namespace

QString FilterExtension(const QString &Filter)
{
    static const QRegularExpression FirstPattern(QStringLiteral("\\*\\.([^\\s;)*]+)"));
    const QRegularExpressionMatch Match = FirstPattern.match(Filter);
    return Match.hasMatch() ? Match.captured(1) : QString();
}

QString FirstFileFolder()
{
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!Documents.isEmpty() && QFileInfo(Documents).isDir())
        return Documents;
    return QDir::homePath();
}

std::optional<TColor> TQtListDialogs::ChooseColor(TColor Initial)
{
    const QColor Chosen = QColorDialog::getColor(ToQColor(Initial), &FParent);
    if (!Chosen.isValid())
        return std::nullopt;
    return FromQColor(Chosen);
}

std::optional<QString> TQtListDialogs::InputText(const QString &Caption, const QString &Text)
{
    // A field and the two buttons, without the prompt line an input dialog keeps even
    // when empty.
    QDialog Dialog(&FParent);
    Dialog.setObjectName(QStringLiteral("CommentDialog"));
    Dialog.setWindowTitle(Caption);
    auto *Field = new QLineEdit(Text, &Dialog);
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    auto *Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(Field);
    Layout->addWidget(Buttons);
    // Wide enough for the whole title beside the window manager's buttons, and for a
    // comment of some length; the title's font is the window manager's, so this leaves
    // room rather than measuring exactly.
    const QFontMetrics Metrics(Dialog.font());
    Dialog.resize(
        std::max({Dialog.sizeHint().width(),
                  Metrics.horizontalAdvance(Caption) + TitleFrameCharacters * Metrics.averageCharWidth(),
                  CommentFieldCharacters * Metrics.averageCharWidth()}),
        Dialog.sizeHint().height());
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Field->text();
}

std::optional<QString> TQtListDialogs::ChooseOpenFile(const QString &Filter)
{
    const QString Path = QFileDialog::getOpenFileName(&FParent, QString(), FLastFolder, Filter);
    if (Path.isEmpty())
        return std::nullopt;
    FLastFolder = QFileInfo(Path).absolutePath();
    return Path;
}

std::optional<TSaveFileChoice> TQtListDialogs::ChooseSaveFile(const QStringList &Filters,
                                                              const QString &DefaultSuffix)
{
    // The dialog asks before it overwrites a file unless told otherwise.
    QFileDialog Dialog(&FParent);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setNameFilters(Filters);
    Dialog.setDirectory(FLastFolder);
    // A name typed without an extension takes the chosen filter's, so that the file's
    // name says what the chosen writer puts in it.
    const auto SuffixFor = [&DefaultSuffix](const QString &Filter) {
        const QString Extension = FilterExtension(Filter);
        return Extension.isEmpty() ? DefaultSuffix : Extension;
    };
    Dialog.setDefaultSuffix(SuffixFor(Dialog.selectedNameFilter()));
    QObject::connect(
        &Dialog, &QFileDialog::filterSelected, &Dialog,
        [&Dialog, &SuffixFor](const QString &Filter) { Dialog.setDefaultSuffix(SuffixFor(Filter)); });
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString Path = Dialog.selectedFiles().constFirst();
    FLastFolder = QFileInfo(Path).absolutePath();
    return TSaveFileChoice{Path, static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()))};
}

void TQtListDialogs::ShowError(const QString &Text)
{
    QMessageBox Box(QMessageBox::Critical, QString(), Text, QMessageBox::Ok, &FParent);
    Box.exec();
}
