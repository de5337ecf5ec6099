/*
 * Shows a picture named by the server in a frameless child window sized to the picture.
 * ShowPicture confines the name to the program directory, and load decodes the file by its
 * content. A multi-frame file plays as a QMovie and anything else becomes a still pixmap; any
 * failure closes the window.
 */
#include "t_obrazok.h"

#include "protocol/text_helpers.h"
#include "shell/client_context.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

namespace zorvan {

TObrazok::TObrazok(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setObjectName(QStringLiteral("Obrazok"));
    setWindowFlags(Qt::FramelessWindowHint);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setContentsMargins(0, 0, 0, 0);
    setWidget(m_image);
}

bool TObrazok::ShowPicture(const QString& fileName)
{
    // The name comes from the server: it may only point at a file among the program's own.
    const QString path = SafePathInside(context().ProgramDir(), fileName);
    // An empty path is refused just like a file that cannot be decoded.
    if (path.isEmpty() || !load(path)) {
        close();
        return false;
    }
    return true;
}

bool TObrazok::load(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;

    // The old animation is detached from the label before it is deleted, so a later picture never
    // leaves the label holding a freed movie.
    if (m_movie) {
        m_movie->stop();
        m_image->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }

    QSize size;
    // Only files with more than one frame become a movie; a single-frame animated format is read
    // as a still image.
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        auto* movie = new QMovie(path, reader.format(), this);
        if (!movie->isValid() || !movie->jumpToFrame(0)) {
            delete movie;
            return false;
        }
        size = movie->currentPixmap().size();
        m_movie = movie;
        m_image->setPixmap(QPixmap());
        m_image->setMovie(movie);
        movie->start();
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        size = image.size();
        m_image->setPixmap(QPixmap::fromImage(image));
    }
    if (size.isEmpty())
        return false;
    m_image->setFixedSize(size);
    // Frameless: the window's client area is the picture itself.
    const QMargins frame = contentsMargins();
    // Growing by the margins keeps the client area exactly the picture's size; for example,
    // 200x100 with 1-pixel margins gives 202x102.
    resize(size.grownBy(frame));
    return true;
}

} // namespace zorvan
