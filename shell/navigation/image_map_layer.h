#pragma once
// The eleven places laid over the widget that shows the land picture. They follow every resize
// of that widget, so the places stay on the buildings of the centred picture.

#include <QObject>
#include <QVector>

class QWidget;

namespace zorvan {

class HotSpot;

class ImageMapLayer : public QObject
{
    Q_OBJECT
public:
    // The places become children of host (the picture area), below the windows shown over it.
    explicit ImageMapLayer(QWidget* host);

    QWidget* host() const { return m_host; }
    HotSpot* place(int index) const;
    // Puts every place where the image map wants it for the host's current size.
    void relayout();

signals:
    void placeActivated(int place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_host;
    QVector<HotSpot*> m_places;
};

} // namespace zorvan
