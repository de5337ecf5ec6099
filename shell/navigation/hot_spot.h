#pragma once
// One invisible place over the land picture. It draws nothing, shows the hand cursor and a hint,
// and reports a press of any mouse button.

#include <QWidget>

namespace zorvan {

class HotSpot : public QWidget
{
    Q_OBJECT
public:
    explicit HotSpot(int place, QWidget* parent = nullptr);
    int place() const { return m_place; }

signals:
    void pressed(int place);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_place;
};

} // namespace zorvan
