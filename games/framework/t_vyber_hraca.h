#pragma once
// The board list of a game: pick a waiting opponent or a free board.

#include <QDialog>
#include <QList>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace zorvan {

class TVyberHraca : public QDialog
{
    Q_OBJECT
public:
    explicit TVyberHraca(QWidget* parent = nullptr);

    // Caption and the radio items; the first item is selected.
    void setup(const QString& caption, const QStringList& items);
    int selectedIndex() const;
    void setSelectedIndex(int index);
    QRadioButton* item(int index) const;
    int itemCount() const { return int(m_items.size()); }

private:
    QGroupBox* m_group;
    QButtonGroup* m_buttons;
    QList<QRadioButton*> m_items;
};

} // namespace zorvan
