/*
 * Trims a user's edit in validate, measuring it against the last text the line edit reported
 * through textChanged.
 */
#include "window/GUITypingLimit.h"

#include <QLineEdit>

#include <algorithm>

TTypingLimit::TTypingLimit(QLineEdit &Edit, int Limit)
    : QValidator(&Edit), FEdit(Edit), FLimit(Limit), FAccepted(Edit.text())
{
    connect(&Edit, &QLineEdit::textChanged, this, [this](const QString &Text) { FAccepted = Text; });
}

QValidator::State TTypingLimit::validate(QString &Text, int &Position) const
{
    if (Text.size() <= FLimit || !FEdit.isModified())
        return Acceptable;
    // What was inserted ends at the cursor.
    const qsizetype Excess = Text.size() - std::max<qsizetype>(FLimit, FAccepted.size());
    if (Excess <= 0)
        return Acceptable;
    if (Excess > Position)
        return Invalid;
    // With a limit of 10, pasting 5 characters at index 3 of 8 gives Excess 3 and Position 8:
    // indexes 5 to 7 go.
    Text.remove(Position - Excess, Excess);
    Position -= static_cast<int>(Excess);
    return Acceptable;
}
