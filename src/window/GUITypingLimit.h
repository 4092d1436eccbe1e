#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

/// Limits what the user types or pastes into Edit to Limit characters while the program
/// may write longer texts (the hotkey hint): an edit of the user's that would make a text
/// beyond the limit longer loses the end of what it inserted (a pasted text is cut, a
/// typed character dropped), one that shortens it is kept. setText clears the modified
/// flag before the text is validated, which tells the program's texts from the user's
/// edits. Owned by Edit.
class TTypingLimit final : public QValidator
{
public:
    TTypingLimit(QLineEdit &Edit, int Limit);

    State validate(QString &Text, int &Position) const override;

private:
    const QLineEdit &FEdit;
    int FLimit;
    QString FAccepted;
};
