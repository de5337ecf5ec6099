#pragma once
// Qt's own texts in Slovak: the standard buttons of message boxes, the file, colour and font
// dialogs, the edit menus of text fields. Both programs install them at start.

class QCoreApplication;

namespace zorvan {

// Loads "qtbase_sk" from Qt's translations folder and installs it on the application (which
// owns it). False, and Qt stays in English, when the translations are not installed.
bool InstallQtTranslations(QCoreApplication& app);

} // namespace zorvan
