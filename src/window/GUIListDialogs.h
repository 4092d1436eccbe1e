#pragma once

#include "color/ColorModels.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

/// A path chosen in the save dialog and the index (0 = first) of its selected filter.
struct TSaveFileChoice
{
    QString Path;
    int FilterIndex = 0;
};

/// The modal dialogs of the colour list's commands and files. The window shows the real
/// ones; tests answer in place of a user.
class TListDialogs
{
public:
    virtual ~TListDialogs() = default;

    /// The colour dialog preset to Initial; nothing when cancelled.
    virtual std::optional<TColor> ChooseColor(TColor Initial) = 0;
    /// The one-line text dialog titled Caption, without a prompt, with Text in its field;
    /// nothing when cancelled.
    virtual std::optional<QString> InputText(const QString &Caption, const QString &Text) = 0;
    /// The file-open dialog with one filter entry; nothing when cancelled.
    virtual std::optional<QString> ChooseOpenFile(const QString &Filter) = 0;
    /// The file-save dialog with an overwrite question, Filters and DefaultSuffix for a
    /// name typed without an extension; nothing when cancelled.
    virtual std::optional<TSaveFileChoice> ChooseSaveFile(const QStringList &Filters,
                                                          const QString &DefaultSuffix) = 0;
    /// An error message box with Text and an OK button.
    virtual void ShowError(const QString &Text) = 0;
};

/// The extension of a file dialog's filter entry: "htm" for "HTML (*.htm *.html)", its
/// first pattern's; empty when the entry names none.
QString FilterExtension(const QString &Filter);

/// The folder the file dialogs start in before any was used: the user's documents folder
/// when it exists, else the home folder.
QString FirstFileFolder();

/// The real dialogs, modal to Parent. The file dialogs start in the folder of the file
/// last chosen in either of them.
class TQtListDialogs final : public TListDialogs
{
public:
    explicit TQtListDialogs(QWidget &Parent) : FParent(Parent), FLastFolder(FirstFileFolder()) {}

    std::optional<TColor> ChooseColor(TColor Initial) override;
    std::optional<QString> InputText(const QString &Caption, const QString &Text) override;
    std::optional<QString> ChooseOpenFile(const QString &Filter) override;
    std::optional<TSaveFileChoice> ChooseSaveFile(const QStringList &Filters,
                                                  const QString &DefaultSuffix) override;
    void ShowError(const QString &Text) override;

    /// The folder the next file dialog starts in.
    const QString &LastFolder() const { return FLastFolder; }

private:
    QWidget &FParent;
    QString FLastFolder;
};
