#pragma once
// The frame's client area: the land picture centred on the background colour, with the activity
// windows floating over it.

#include <QMdiArea>
#include <QPixmap>

namespace zorvan {

class TLandArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit TLandArea(QWidget* parent = nullptr);

    // Where the picture lies in viewport coordinates (centred; may reach past the edges).
    QRect pictureRect() const;
    const QPixmap& picture() const { return m_picture; }
    // Decoding the picture is the dearest part of the frame, so it is done once the frame is up.
    void loadPicture();

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace zorvan
