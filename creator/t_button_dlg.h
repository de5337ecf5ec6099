#pragma once
// "Zmena obrázku": whether a button's glyph or the page's icon gets a new picture, loses it or stays.

#include <QDialog>

namespace zorvan::creator {

class TButtonDlg : public QDialog
{
    Q_OBJECT
public:
    // The dialog's results.
    enum Choice
    {
        Keep = 0, // "Ponechať", also Esc
        New = 1,  // "Nový"
        Remove = 2, // "Odstrániť"
    };
    explicit TButtonDlg(QWidget* parent = nullptr);
};

} // namespace zorvan::creator
