#pragma once
// "Malovanka": the picture crossword being solved, with its clues around the grid. A left click
// fills, crosses and clears a cell in turn; any other button goes the other way round.

#include <QWidget>

namespace zorvan {

class NabojTasks;

class Malovanka : public QWidget
{
    Q_OBJECT
public:
    explicit Malovanka(NabojTasks& tasks, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {520, 400}; }

Q_SIGNALS:
    void cellsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    NabojTasks& m_tasks;
};

} // namespace zorvan
