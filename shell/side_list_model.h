#pragma once
// One list of the side panel ("Klienti", "História prihlásení", "Súboje") as the shell receives
// it. The dispatcher fills it, the side panel shows it, features read it.

#include <QStringListModel>

namespace zorvan {

class SideListModel : public QStringListModel
{
    Q_OBJECT
public:
    explicit SideListModel(const QString& title, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Lines are shown, never edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList lines() const { return stringList(); }
    void setLines(const QStringList& lines) { setStringList(lines); }
    void appendLine(const QString& line);

private:
    QString m_title;
};

} // namespace zorvan
