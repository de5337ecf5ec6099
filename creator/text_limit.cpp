/*
 * Keeps text a module file stores within kMaxTextLength. Line edits get a maximum length, while a
 * document's lines are trimmed after each insertion through its contentsChange signal. The counter
 * text changes to the limit message once the count reaches the limit.
 */
#include "text_limit.h"

#include "module_format.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zorvan::creator {

QString limitCounterText(int used)
{
    // At exactly the limit the full-text message shows instead of a count.
    if (used >= kMaxTextLength)
        return limitReachedText();
    return QStringLiteral("Znaky: %1/%2").arg(used).arg(kMaxTextLength);
}

QString limitReachedText()
{
    return QStringLiteral("Riadok môže mať najviac %1 znakov").arg(kMaxTextLength);
}

void limitLineEdit(QLineEdit* edit)
{
    edit->setMaxLength(kMaxTextLength);
}

void limitDocumentLines(QTextDocument* document, QObject* context, const std::function<void()>& onCut)
{
    QObject::connect(document, &QTextDocument::contentsChange, context,
                     [document, onCut](int position, int, int added) {
                         // Deleting cannot lengthen a line. The removal below reports a change
                         // with nothing added, so it returns here instead of recursing.
                         if (added <= 0)
                             return;
                         bool cut = false;
                         const int end = position + added;
                         // A paste with line breaks spans several blocks, so every block the
                         // insertion touched is checked.
                         for (QTextBlock block = document->findBlock(position); block.isValid() && block.position() <= end;
                              block = block.next()) {
                             // length() counts the block's closing separator, hence the -1.
                             const int over = block.length() - 1 - kMaxTextLength;
                             if (over <= 0)
                                 continue;
                             // Take back what was just put in this line, from its end; a line that was
                             // too long before (opened from elsewhere) is cut at the limit.
                             const int from = qMax(position, block.position());
                             const int to = qMin(end, block.position() + block.length() - 1);
                             QTextCursor cursor(document);
                             // Example: limit 255, 250 chars, 10 pasted at the end gives over 5,
                             // so the last 5 pasted chars go.
                             if (to - from >= over) {
                                 cursor.setPosition(to - over);
                                 cursor.setPosition(to, QTextCursor::KeepAnchor);
                             } else {
                                 cursor.setPosition(block.position() + kMaxTextLength);
                                 cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
                             }
                             cursor.removeSelectedText();
                             cut = true;
                         }
                         // onCut runs once per change, however many lines were cut.
                         if (cut && onCut)
                             onCut();
                     });
}

} // namespace zorvan::creator
