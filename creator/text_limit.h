#pragma once
// Where a teacher types text that a module file stores (inspector cells, memo lines, answers,
// table cells), input stops at the file's 255 characters and the place says so.

#include <QString>

#include <functional>

class QLineEdit;
class QObject;
class QTextDocument;

namespace zorvan::creator {

// "Znaky: 12/255" while there is room; the limit's own message once the text is full.
QString limitCounterText(int used);
// The message shown when a line reached the limit.
QString limitReachedText();
// The line stops at the limit.
void limitLineEdit(QLineEdit* edit);
// Keeps every line of the document within the limit: what typing or pasting put beyond it is
// taken out again, and onCut runs.
void limitDocumentLines(QTextDocument* document, QObject* context, const std::function<void()>& onCut = {});

} // namespace zorvan::creator
