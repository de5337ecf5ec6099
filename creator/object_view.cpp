/*
 * Builds and refreshes the on-screen widget for each kind of module object, and wraps it in
 * ObjectView, which the page uses to show, select and edit one object. createObjectContent picks
 * the widget type for a class, and applyObjectContent later casts it back by that same class to
 * copy a ModuleObject's properties into it. The two must therefore be called with matching
 * classes. ObjectView::apply stores the last applied object, so a call that changes only the
 * bounds skips rebuilding the widget. The view keeps its content transparent to the mouse, so
 * presses reach it as signals, and lifts that only while a memo's text or a table's cells are
 * being typed in.
 */
#include "object_view.h"

#include "text_limit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

#include "shell/sound_player.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace zorvan::creator {

namespace {

// A table on screen never grows beyond this, whatever a file says; the model keeps its counts.
constexpr int kShownTableLimit = 200;

// Code 1 aligns right and 2 centres; every other value, 0 included, aligns left.
Qt::Alignment horizontal(quint8 alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Code 1 centres vertically and 2 aligns to the bottom; any other value aligns to the top.
Qt::Alignment vertical(quint8 layout)
{
    switch (layout) {
    case 1:
        return Qt::AlignVCenter;
    case 2:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

// There is no "as needed" state: a set bit always shows the bar and a clear bit always hides it.
// Bit 1 is used for the horizontal bar and bit 2 for the vertical one.
Qt::ScrollBarPolicy policy(quint8 bars, quint8 bit)
{
    return (bars & bit) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

// When the background role is not Window (Base for memos and tables), Window is set to the same
// colour, so the widget's frame area matches its content. All three text roles take the font
// colour.
void applyColors(QWidget* w, const ModuleObject& obj, bool fill, QPalette::ColorRole background = QPalette::Window)
{
    QPalette pal = w->palette();
    pal.setColor(background, obj.color.toQColor());
    if (background != QPalette::Window)
        pal.setColor(QPalette::Window, obj.color.toQColor());
    const QColor text = obj.font.color.toQColor();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    w->setPalette(pal);
    w->setAutoFillBackground(fill);
    // Any size a file may hold is shown, up to what a page can hold.
    QFont font = obj.font.toQFont();
    // Out-of-range sizes are clamped. For example, size 0 becomes 8 points and size 500 becomes
    // 300; sizes from 1 to 300 stay as the file gives them.
    if (obj.font.size > 300 || obj.font.size < 1)
        font.setPointSize(obj.font.size < 1 ? 8 : 300);
    w->setFont(font);
}

void applyBevel(QFrame* frame, quint8 outer, quint8 border, int width)
{
    // Border 1 wins over any bevel and draws a plain box. Otherwise the outer bevel picks sunken
    // (1), raised (2), styled (3) or no frame.
    if (border == 1) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(qBound(1, width, 20));
        return;
    }
    switch (outer) {
    case 1:
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case 2:
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case 3:
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        break;
    default:
        frame->setFrameStyle(QFrame::NoFrame);
        break;
    }
    // The line width is kept between 1 and 20, so a width of 0 still draws a one-pixel frame.
    frame->setLineWidth(qBound(1, width, 20));
}

// A picture as the object shows it: stretched (keeping proportions or not), centred or at the corner.
class PictureContent : public QWidget
{
public:
    using QWidget::QWidget;
    // Copies only what painting needs and schedules a repaint; the object itself is not kept.
    void set(const ModuleObject& obj)
    {
        m_image = obj.picture.toImage();
        m_stretch = obj.stretch;
        m_proportional = obj.proportional;
        m_center = obj.center;
        m_transparent = obj.transparent;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // An object without a picture shows a dashed outline, so it stays visible and can be
        // picked on the page.
        if (m_image.isNull()) {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        QImage image = m_image;
        // Images that already carry alpha are drawn as they are. Every pixel whose RGB equals the
        // key's RGB becomes fully transparent, whatever its alpha. This runs on each paint, on a
        // copy of the stored image.
        if (m_transparent && image.hasAlphaChannel() == false) {
            // The colour of the bottom-left pixel is the see-through colour, as for bitmaps.
            const QRgb key = image.pixel(0, image.height() - 1);
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                        line[x] = 0;
            }
        }
        // With stretch, the picture fills the widget, fitted inside it when proportional. Without
        // stretch, a proportional picture is only shrunk when it is larger. For example, 400x200
        // in a 100x100 widget becomes 100x50. Otherwise the picture keeps its natural size and may
        // be clipped.
        QSize size = image.size();
        if (m_stretch)
            size = m_proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
        else if (m_proportional && (size.width() > width() || size.height() > height()))
            size = size.scaled(this->size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        if (m_center)
            target.moveCenter(rect().center());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
    }

private:
    QImage m_image;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_transparent = false;
};

// A video clip. Where the media framework can play, the clip's frames are shown (silently, as the
// clip has no sound to give); without it, and until the first frame comes, a strip of film with
// the clip's name stands for it.
class VideoContent : public QWidget
{
public:
    using QWidget::QWidget;
    // Only the part after the last '/' or '\' is shown as the name, so paths of either style give
    // the bare file name.
    void set(const ModuleObject& obj)
    {
        m_name = obj.video.fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
        m_background = obj.color.toQColor();
        m_transparent = obj.transparent;
        m_border = obj.borderWidth;
        m_center = obj.center;
        // Playback restarts only when the file, running state or repeat count changes. A change of
        // colour, border or centring just repaints, so the clip keeps its place.
        const bool restart = obj.video.fileName != m_file || obj.active != m_active || obj.repetitions != m_loops;
        m_file = obj.video.fileName;
        m_active = obj.active;
        m_loops = obj.repetitions;
        if (restart)
            start();
        update();
    }
    // True once a decoded frame has arrived since the last start; the strip is drawn until then.
    bool showsFrame() const { return !m_frame.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_transparent)
            p.fillRect(rect(), m_background);
        // The border width is left clear on each side. If it leaves no room, the strip is painted
        // instead, and it has its own size check.
        const QRect inside = rect().adjusted(m_border, m_border, -m_border, -m_border);
        if (!m_frame.isNull() && inside.width() > 0 && inside.height() > 0) {
            // The clip at its own size, smaller where the object is smaller; at the corner or centred.
            QSize size = m_frame.size();
            if (size.width() > inside.width() || size.height() > inside.height())
                size = size.scaled(inside.size(), Qt::KeepAspectRatio);
            QRect target(inside.topLeft(), size);
            if (m_center)
                target.moveCenter(inside.center());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, m_frame);
            return;
        }
        paintStrip(p);
    }

private:
    void start()
    {
        // Clearing the frame and destroying the old player before anything else means a restart
        // that cannot play falls back to the strip. It also stops the old sink from delivering
        // frames.
        m_frame = QImage();
        m_player.reset();
        // With no file name, a missing file or no playback support, no player is created and the
        // strip stays.
        if (m_file.isEmpty() || !QFileInfo::exists(m_file) || !SoundPlayer::playbackAvailable())
            return;
        m_player = std::make_unique<QMediaPlayer>();
        // The sink is a child of the player, so resetting m_player also destroys it.
        auto* sink = new QVideoSink(m_player.get());
        m_player->setVideoSink(sink);
        QObject::connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Frames that cannot be converted are skipped, and the last good one stays on screen.
            const QImage image = frame.toImage();
            if (image.isNull())
                return;
            m_frame = image;
            update();
        });
        // A count of zero or less loops forever; for example, 3 plays the clip three times.
        m_player->setLoops(m_loops <= 0 ? int(QMediaPlayer::Infinite) : m_loops);
        m_player->setSource(QUrl::fromLocalFile(m_file));
        // A clip that is not running shows its first frame.
        if (m_active)
            m_player->play();
        else
            m_player->pause();
    }

    void paintStrip(QPainter& p)
    {
        // The strip sits 2 pixels inside the border. Below 8 pixels in either direction nothing is
        // drawn.
        const QRect film = rect().adjusted(m_border + 2, m_border + 2, -m_border - 2, -m_border - 2);
        if (film.width() < 8 || film.height() < 8)
            return;
        p.fillRect(film, QColor(34, 34, 40));
        // The sprocket hole size is a fourteenth of the strip width, kept between 3 and 8. For
        // example, a width of 56 gives 4, and 140 gives 14, capped to 8.
        const int hole = qMax(3, qMin(8, film.width() / 14));
        p.setBrush(QColor(230, 230, 220));
        p.setPen(Qt::NoPen);
        // Holes are drawn down both sides, one hole size apart, and stop before they would cross
        // the bottom edge.
        for (int y = film.top() + hole; y + hole < film.bottom(); y += hole * 2) {
            p.drawRoundedRect(QRect(film.left() + hole / 2, y, hole, hole), 1, 1);
            p.drawRoundedRect(QRect(film.right() - hole - hole / 2, y, hole, hole), 1, 1);
        }
        // The picture area leaves two hole sizes at the sides for the sprocket rows and one at the
        // top and bottom.
        const QRect frame = film.adjusted(hole * 2, hole, -hole * 2, -hole);
        QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
        sky.setColorAt(0, QColor(120, 170, 230));
        sky.setColorAt(1, QColor(200, 225, 250));
        p.fillRect(frame, sky);
        QPainterPath hills;
        hills.moveTo(frame.bottomLeft());
        hills.cubicTo(frame.left() + frame.width() * 0.3, frame.top() + frame.height() * 0.45,
                      frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.9, frame.right(),
                      frame.top() + frame.height() * 0.55);
        hills.lineTo(frame.bottomRight());
        hills.closeSubpath();
        p.setBrush(QColor(80, 150, 70));
        p.drawPath(hills);
        p.setBrush(QColor(250, 210, 60));
        const int sun = qMax(4, frame.height() / 6);
        p.drawEllipse(QPoint(frame.right() - sun * 2, frame.top() + sun * 2), sun, sun);
        // A clip that is not running gets a play triangle. Its half-height is a fifth of the
        // picture area's shorter side, at least 6.
        if (!m_active) {
            p.setBrush(QColor(255, 255, 255, 200));
            const QPoint c = frame.center();
            const int s = qMax(6, qMin(frame.width(), frame.height()) / 5);
            QPolygon play;
            play << QPoint(c.x() - s / 2, c.y() - s) << QPoint(c.x() - s / 2, c.y() + s) << QPoint(c.x() + s, c.y());
            p.drawPolygon(play);
        }
        p.setPen(Qt::white);
        p.drawText(film.adjusted(2 * hole, 0, -2 * hole, -2), Qt::AlignBottom | Qt::AlignHCenter, m_name);
    }

    QString m_name;
    QString m_file;
    bool m_active = false;
    int m_loops = 0;
    QColor m_background;
    bool m_transparent = false;
    bool m_center = false;
    int m_border = 0;
    QImage m_frame;
    std::unique_ptr<QMediaPlayer> m_player;
};

// A table cell is typed in a line that stops at the file's limit and says so when it is full.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate's editor is used as it is. The limit and the warning are added only when
    // that editor is a QLineEdit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            limitLineEdit(line);
            QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
                // The tooltip appears just under the line once the edited text's length reaches
                // the line's maxLength.
                if (text.size() >= line->maxLength())
                    QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), limitReachedText(), line);
            });
        }
        return editor;
    }
};

QPen modulePen(const ModulePen& pen)
{
    // Style codes 0 to 6 index this table, and codes 5 and 6 give no pen and a solid line.
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    // The width is kept between 0 and 100. Style codes of 7 or more fall back to a solid line.
    QPen out(pen.color.toQColor(), qBound(0, pen.width, 100));
    out.setStyle(pen.style < 7 ? styles[pen.style] : Qt::SolidLine);
    // Mitred joins keep the corners of rectangles and squares sharp.
    out.setJoinStyle(Qt::MiterJoin);
    return out;
}

QBrush moduleBrush(const ModuleBrush& brush)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern,  Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern,  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Codes 0 to 7 index the table; any higher code fills solidly.
    return QBrush(brush.color.toQColor(), brush.style < 8 ? styles[brush.style] : Qt::SolidPattern);
}

QPainter::CompositionMode penMode(quint8 mode)
{
    // The raster operations that have a composition mode of their own; the rest draw plainly.
    switch (mode) {
    // Codes 3 and 5 both invert what lies below.
    case 3: // the inverse of what lies below
    case 5:
        return QPainter::RasterOp_NotDestination;
    case 14:
        return QPainter::RasterOp_SourceXorDestination;
    case 12:
        return QPainter::RasterOp_SourceAndDestination;
    case 10:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

class ShapeContent : public QWidget
{
public:
    using QWidget::QWidget;
    void set(const ModuleObject& obj)
    {
        m_shape = obj.shape;
        m_pen = obj.pen;
        m_brush = obj.brush;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen = modulePen(m_pen);
        // Modes 0 and 1 override the pen's own colour with black or white. The composition mode
        // below applies to the fill as well as to the outline.
        if (m_pen.mode == 2) // "Bez zmeny": nothing is drawn by the pen
            pen = Qt::NoPen;
        else if (m_pen.mode == 0)
            pen.setColor(Qt::black);
        else if (m_pen.mode == 1)
            pen.setColor(Qt::white);
        p.setCompositionMode(penMode(m_pen.mode));
        const int w = pen.style() == Qt::NoPen ? 0 : pen.width();
        // Half the pen width is taken off each side so the whole stroke stays inside the widget,
        // plus one pixel on the right and bottom. For example, a 4-pixel pen insets the shape by 2
        // on the left and top and 3 on the right and bottom.
        QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0 - 1, -w / 2.0 - 1);
        // Shapes 1, 3 and 5 are drawn as squares of the shorter side, centred. In a 100x60 area,
        // shape 5 is therefore a circle about 60 across.
        if (m_shape == 1 || m_shape == 3 || m_shape == 5) {
            const qreal side = qMin(r.width(), r.height());
            QRectF square(0, 0, side, side);
            square.moveCenter(r.center());
            r = square;
        }
        p.setPen(pen);
        p.setBrush(moduleBrush(m_brush));
        // Rounded corners use a radius of a quarter of the shorter side, so they scale with the
        // shape.
        const qreal round = qMin(r.width(), r.height()) / 4;
        switch (m_shape) {
        // Shapes 2 and 3 are rounded rectangles, 4 and 5 ellipses, and every other code a plain
        // rectangle.
        case 2:
        case 3:
            p.drawRoundedRect(r, round, round);
            break;
        case 4:
        case 5:
            p.drawEllipse(r);
            break;
        default:
            p.drawRect(r);
            break;
        }
    }

private:
    quint8 m_shape = 0;
    ModulePen m_pen;
    ModuleBrush m_brush;
};

// A panel: bevelled frame with its caption, the frame of the objects nested in it.
class PanelContent : public QFrame
{
public:
    using QFrame::QFrame;
    void set(const ModuleObject& obj)
    {
        m_caption = obj.caption;
        // Whatever the file says, the caption is always centred vertically; only its horizontal
        // alignment comes from the object.
        m_alignment = horizontal(obj.alignment) | Qt::AlignVCenter;
        applyColors(this, obj, true);
        applyBevel(this, obj.bevelOuter, obj.border, obj.bevelWidth);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The caption is painted over the frame, inside the contents rectangle with 4 pixels of
        // padding on each side.
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect().adjusted(4, 0, -4, 0), int(m_alignment), m_caption);
    }

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

QIcon kindIcon(quint8 kind, QStyle* style)
{
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_CustomBase,         QStyle::SP_DialogOkButton,     QStyle::SP_DialogCancelButton,
        QStyle::SP_DialogHelpButton,   QStyle::SP_DialogYesButton,    QStyle::SP_DialogNoButton,
        QStyle::SP_DialogCloseButton,  QStyle::SP_BrowserStop,        QStyle::SP_BrowserReload,
        QStyle::SP_DialogDiscardButton, QStyle::SP_DialogApplyButton};
    // Kind 0 and any kind above 10 get no icon; slot 0 of the table is never read.
    if (kind == 0 || kind > 10)
        return {};
    return style->standardIcon(icons[kind]);
}

QString kindCaption(quint8 kind)
{
    static const char* captions[] = {"", "OK", "Zrušiť", "Pomoc", "Áno", "Nie", "Zavrieť", "Prerušiť", "Znova",
                                     "Ignorovať", "Všetko"};
    // Kinds above 10 give an empty caption, as does kind 0 through its empty entry.
    return kind <= 10 ? QString::fromUtf8(captions[kind]) : QString();
}

void applyButton(QToolButton* b, const ModuleObject& obj)
{
    applyColors(b, obj, false);
    QString caption = obj.caption;
    // An empty caption falls back to the kind's own caption, so an OK button without text still
    // reads "OK".
    if (caption.isEmpty())
        caption = kindCaption(obj.buttonKind);
    b->setText(caption);
    QIcon icon;
    const QImage glyph = obj.glyph.toImage();
    if (!glyph.isNull()) {
        // A glyph of several images shows the first (the enabled look).
        const int count = qMax(1, obj.numGlyphs);
        icon = QIcon(QPixmap::fromImage(glyph.copy(0, 0, glyph.width() / count, glyph.height())));
        b->setIconSize(QSize(glyph.width() / count, glyph.height()));
    } else {
        icon = kindIcon(obj.buttonKind, b->style());
        b->setIconSize(QSize(16, 16));
    }
    b->setIcon(icon);
    // Layouts 2 and 3 put the text under the icon, and every other layout beside it. Without an
    // icon the button shows text only.
    switch (obj.glyphLayout) {
    case 2:
    case 3:
        b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        break;
    default:
        b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        break;
    }
    // Layout 1 mirrors the button so the icon comes after the text.
    b->setLayoutDirection(obj.glyphLayout == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    b->setEnabled(obj.enabled);
    // The button is never left drawn as pressed.
    b->setDown(false);
    QFont f = b->font();
    // applyColors has just set the object's font, so bold is kept from that font or added for the
    // default button.
    f.setBold(f.bold() || obj.isDefault);
    b->setFont(f);
}

void applyTest(QGroupBox* box, const ModuleObject& obj)
{
    applyColors(box, obj, true);
    box->setTitle(obj.caption);
    box->setFlat(!obj.ctl3D);
    // The cast relies on createObjectContent having given the box a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // Every apply rebuilds the answers: old radio buttons and layout items are deleted before the
    // new ones are added.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int columns = qBound(1, obj.answerColumns, 100);
    // Answers fill columns top to bottom, with the count per column rounded up. For example, 5
    // answers in 2 columns give 3 per column: answers 0 to 2 in column 0 and 3 to 4 in column 1.
    const int perColumn = (int(obj.answers.size()) + columns - 1) / columns;
    // No more than 500 answers are shown. Each radio button ignores the mouse and focus, so the
    // question is only displayed here.
    for (int i = 0; i < obj.answers.size() && i < 500; ++i) {
        auto* radio = new QRadioButton(obj.answers[i], box);
        radio->setAttribute(Qt::WA_TransparentForMouseEvents);
        radio->setFocusPolicy(Qt::NoFocus);
        // With no answers, perColumn is 0, and the check keeps the modulo and division from
        // dividing by zero.
        grid->addWidget(radio, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
}

// Table option bits of the file.
constexpr quint16 kCellsEditable = 1024;
constexpr quint16 kRowSelect = 4096;
constexpr quint16 kAlwaysShowEditor = 8192;

void applyTable(QTableWidget* t, const ModuleObject& obj)
{
    // Filling the cells is no typing.
    const QSignalBlocker quiet(t);
    applyColors(t, obj, true, QPalette::Base);
    // Counts are kept between 0 and 200 for display; the object keeps its own counts.
    const int cols = qBound(0, obj.colCount, kShownTableLimit);
    const int rows = qBound(0, obj.rowCount, kShownTableLimit);
    t->setColumnCount(cols);
    t->setRowCount(rows);
    t->horizontalHeader()->setDefaultSectionSize(qBound(1, obj.colWidths.defaultSize, 2000));
    t->verticalHeader()->setDefaultSectionSize(qBound(1, obj.rowHeights.defaultSize, 2000));
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setMinimumSectionSize(1);
    // Per-column widths and per-row heights may be 0, which hides that column or row. The default
    // sizes are at least 1.
    for (int c = 0; c < cols; ++c)
        t->setColumnWidth(c, qBound(0, obj.colWidths.sizeAt(c), 2000));
    for (int r = 0; r < rows; ++r)
        t->setRowHeight(r, qBound(0, obj.rowHeights.sizeAt(r), 2000));
    const QColor fixed = obj.fixedColor.toQColor();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Existing items are reused, so a reapply only rewrites their text, colour and flags.
            auto* item = t->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                t->setItem(r, c, item);
            }
            item->setText(obj.cell(c, r));
            // A cell is a heading when it lies in one of the first fixedCols columns or the first
            // fixedRows rows. Heading cells get fixedColor as their background.
            const bool heading = c < obj.fixedCols || r < obj.fixedRows;
            item->setBackground(heading ? QBrush(fixed) : QBrush());
            // Heading cells are never typed in; the others as the options say.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (!heading && (obj.options & kCellsEditable))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
        }
    t->setShowGrid(obj.gridLineWidth > 0 && (obj.options & 0x0C));
    // With a border, ctl3D picks a sunken styled panel and otherwise a plain box; without a border
    // there is no frame.
    t->setFrameStyle(obj.border ? (obj.ctl3D ? QFrame::StyledPanel | QFrame::Sunken : QFrame::Box | QFrame::Plain)
                                : QFrame::NoFrame);
    t->setHorizontalScrollBarPolicy(policy(obj.scrollBars, 1));
    t->setVerticalScrollBarPolicy(policy(obj.scrollBars, 2));
    t->setSelectionBehavior(obj.options & kRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // The raw option bits are kept on the widget as a property, for code that reads them from the
    // table itself.
    t->setProperty("zorvanTableOptions", int(obj.options));
}

void applyMemo(QTextEdit* m, const ModuleObject& obj)
{
    applyColors(m, obj, true, QPalette::Base);
    // The text is replaced only when it differs, so an unchanged memo is not reset.
    if (m->toPlainText() != obj.lines.join(QLatin1Char('\n')))
        m->setPlainText(obj.lines.join(QLatin1Char('\n')));
    // The alignment is merged into every block of the document, not just the one under the cursor.
    QTextCursor cursor(m->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(horizontal(obj.alignment));
    cursor.mergeBlockFormat(format);
    m->setLineWrapMode(obj.wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(policy(obj.scrollBars, 1));
    m->setVerticalScrollBarPolicy(policy(obj.scrollBars, 2));
    if (obj.border == 0)
        m->setFrameStyle(QFrame::NoFrame);
    else
        m->setFrameStyle(obj.ctl3D ? QFrame::StyledPanel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
}

} // namespace

QWidget* createObjectContent(ObjectClass cls, QWidget* parent)
{
    // Label and TextLine share QLabel, and the Memo starts read-only. The Table starts with no
    // edit triggers and no focus, so cell typing stays off until beginCellEditing turns it on. The
    // Page, like any value outside the listed classes, gets a plain QWidget.
    switch (cls) {
    case ObjectClass::Label:
    case ObjectClass::TextLine:
        return new QLabel(parent);
    case ObjectClass::Memo: {
        auto* memo = new QTextEdit(parent);
        memo->setAcceptRichText(false);
        memo->setReadOnly(true);
        return memo;
    }
    case ObjectClass::Picture:
        return new PictureContent(parent);
    case ObjectClass::Video:
        return new VideoContent(parent);
    case ObjectClass::Table: {
        auto* table = new QTableWidget(parent);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setFocusPolicy(Qt::NoFocus);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setItemDelegate(new CellDelegate(table));
        return table;
    }
    case ObjectClass::Button: {
        auto* button = new QToolButton(parent);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }
    case ObjectClass::TestQuestion: {
        auto* box = new QGroupBox(parent);
        // The layout belongs to the box, and applyTest reaches it through box->layout().
        new QGridLayout(box);
        return box;
    }
    case ObjectClass::Panel:
        return new PanelContent(parent);
    case ObjectClass::Shape:
        return new ShapeContent(parent);
    case ObjectClass::Page:
        break;
    }
    return new QWidget(parent);
}

void applyObjectContent(QWidget* content, const ModuleObject& obj)
{
    // Each cast assumes content was made by createObjectContent for the same class.
    switch (obj.objectClass) {
    case ObjectClass::Label: {
        auto* label = static_cast<QLabel*>(content);
        // A transparent label leaves its background unpainted, so what lies behind shows through.
        applyColors(label, obj, !obj.transparent);
        label->setText(obj.caption);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(horizontal(obj.alignment) | vertical(obj.layout));
        label->setWordWrap(obj.wordWrap);
        break;
    }
    case ObjectClass::TextLine: {
        auto* label = static_cast<QLabel*>(content);
        applyColors(label, obj, true);
        label->setText(obj.caption);
        label->setTextFormat(Qt::PlainText);
        // A text line is always aligned to the top, whatever its layout code.
        label->setAlignment(horizontal(obj.alignment) | Qt::AlignTop);
        label->setFrameStyle(obj.border == 2   ? QFrame::Panel | QFrame::Sunken
                             : obj.border == 1 ? QFrame::Box | QFrame::Plain
                                               : QFrame::NoFrame);
        break;
    }
    case ObjectClass::Memo:
        applyMemo(static_cast<QTextEdit*>(content), obj);
        break;
    case ObjectClass::Picture:
        static_cast<PictureContent*>(content)->set(obj);
        break;
    case ObjectClass::Video:
        static_cast<VideoContent*>(content)->set(obj);
        break;
    case ObjectClass::Table:
        applyTable(static_cast<QTableWidget*>(content), obj);
        break;
    case ObjectClass::Button:
        applyButton(static_cast<QToolButton*>(content), obj);
        break;
    case ObjectClass::TestQuestion:
        applyTest(static_cast<QGroupBox*>(content), obj);
        break;
    case ObjectClass::Panel:
        static_cast<PanelContent*>(content)->set(obj);
        break;
    case ObjectClass::Shape:
        static_cast<ShapeContent*>(content)->set(obj);
        break;
    case ObjectClass::Page:
        break;
    }
    // The hint is set as a tooltip only when showHint is on; otherwise any earlier tooltip is
    // cleared.
    content->setToolTip(obj.showHint ? obj.hint : QString());
}

ObjectView::ObjectView(ObjectId id, ObjectClass cls, QWidget* parent) : QWidget(parent), m_id(id), m_class(cls)
{
    // The object name is "object" followed by the id, for example "object12".
    setObjectName(QStringLiteral("object%1").arg(id));
    m_content = createObjectContent(cls, this);
    // The content ignores the mouse so presses reach this view and leave as its signals for
    // selecting and dragging.
    setMouseTransparent(m_content, true);
    if (cls == ObjectClass::Memo) {
        // The filter catches the memo losing focus, which ends text editing in eventFilter.
        m_content->installEventFilter(this);
        auto* memo = static_cast<QTextEdit*>(m_content);
        limitDocumentLines(memo->document(), memo, [memo] {
            QToolTip::showText(memo->mapToGlobal(memo->cursorRect().bottomLeft()), limitReachedText(), memo);
        });
    }
    if (cls == ObjectClass::Table) {
        auto* table = static_cast<QTableWidget*>(m_content);
        connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            // Only typing between beginCellEditing and endCellEditing is reported; fills by
            // applyTable are also blocked at the source.
            if (m_editingCells)
                Q_EMIT cellEdited(this, item->column(), item->row(), item->text());
        });
    }
}

bool ObjectView::showsVideoFrame() const
{
    return m_class == ObjectClass::Video && static_cast<const VideoContent*>(m_content)->showsFrame();
}

bool ObjectView::startsCellEditing(const QKeyEvent* key)
{
    // F2 always starts typing. A key with Ctrl, Alt or Meta never does, and any other key only
    // when its first character is printable. For example, Shift+A starts typing but Enter and
    // Ctrl+C do not.
    if (key->key() == Qt::Key_F2)
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

bool ObjectView::beginCellEditing(QPoint pos, QKeyEvent* key)
{
    auto* table = qobject_cast<QTableWidget*>(m_content);
    // Nothing happens unless this is a table that has been applied with the editable-cells bit.
    if (!table || !m_applied || !(m_applied->options & kCellsEditable))
        return false;
    if (m_forwardingKey) // the table lets a key it took travel on to the page, which hands it back
        return true;
    // The first call switches the table into editing: edit triggers, focus, mouse input and a
    // watch on application focus. Later calls only pick and open a cell.
    if (!m_editingCells) {
        m_editingCells = true;
        QAbstractItemView::EditTriggers triggers =
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
        // "Stála editácia": the cell that becomes current is in editing at once.
        if (m_applied->options & kAlwaysShowEditor)
            triggers |= QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked;
        table->setEditTriggers(triggers);
        table->setFocusPolicy(Qt::StrongFocus);
        setMouseTransparent(table, false);
        // The focus leaving the table and its cell editor ends the typing.
        connect(qApp, &QApplication::focusChanged, this, [this, table](QWidget*, QWidget* now) {
            if (m_editingCells && now != table && !table->isAncestorOf(now))
                endCellEditing();
        });
    }
    QTableWidgetItem* target = nullptr;
    // A negative x means no position was given, and the current cell is used instead.
    if (pos.x() >= 0)
        target = table->itemAt(table->viewport()->mapFrom(this, pos));
    if (!target)
        target = table->currentItem();
    // With no cell under the position, no current cell, or a cell that cannot be typed in, the
    // first cell past the headings is used, kept inside the table. For example, with one fixed row
    // and one fixed column this is row 1, column 1; in a 1x1 table it is row 0, column 0.
    if (!target || !(target->flags() & Qt::ItemIsEditable))
        target = table->item(qBound(0, m_applied->fixedRows, table->rowCount() - 1),
                             qBound(0, m_applied->fixedCols, table->columnCount() - 1));
    table->setFocus(Qt::MouseFocusReason);
    // With "Stála editácia" the cell becoming current opens its editor by itself.
    const bool opensItself = (m_applied->options & kAlwaysShowEditor) && table->currentItem() != target;
    if (target)
        table->setCurrentItem(target);
    if (key) {
        // The flag marks the key as forwarded, so if it comes back here through the page the early
        // return above stops it from being sent again.
        m_forwardingKey = true;
        QApplication::sendEvent(table, key);
        m_forwardingKey = false;
        key->accept();
    } else if (target && (target->flags() & Qt::ItemIsEditable) && !opensItself) {
        table->editItem(target);
    }
    return true;
}

void ObjectView::endCellEditing()
{
    auto* table = qobject_cast<QTableWidget*>(m_content);
    if (!table || !m_editingCells)
        return;
    // All of this view's focusChanged connections are dropped, so the next beginCellEditing
    // connects afresh.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    m_editingCells = false;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    setMouseTransparent(table, true);
}

void ObjectView::setMouseTransparent(QWidget* widget, bool transparent)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    // The search reaches every descendant, including the table's viewport, the memo's viewport and
    // any cell editor.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

void ObjectView::apply(const ModuleObject& obj)
{
    // Negative sizes in a file are shown as zero.
    setGeometry(obj.left, obj.top, qMax(0, obj.width), qMax(0, obj.height));
    // A drag changes only the bounds: the shown widget stays as it is.
    ModuleObject content = obj;
    // The stored copy has its position and size zeroed. An object that differs only in bounds then
    // compares equal and returns early, which keeps the video playing and the answers in place
    // during a drag.
    content.left = content.top = content.width = content.height = 0;
    if (m_applied && *m_applied == content)
        return;
    m_applied = content;
    // Only memos and text lines use the view's own bevel. It is painted by this view, with the
    // content placed inside its margins.
    if (m_class == ObjectClass::Memo || m_class == ObjectClass::TextLine) {
        m_bevelKind = obj.bevelKind;
        m_bevelInner = obj.bevelInner;
        m_bevelOuter = obj.bevelOuter;
        m_bevelEdges = obj.bevelEdges;
        placeContent();
        update();
    }
    applyObjectContent(m_content, obj);
    // New children made by applyObjectContent, such as radio buttons, get the same mouse setting.
    // That setting is left open only while text or cells are being typed.
    setMouseTransparent(m_content, !m_editingText && !m_editingCells);
    // Taking away the editable bit ends typing at once.
    if (m_editingCells && !(obj.options & kCellsEditable))
        endCellEditing();
    setToolTip(obj.showHint ? obj.hint : QString());
    // Only panels hide themselves here by their visible flag.
    if (m_class == ObjectClass::Panel)
        setVisible(obj.visible);
}

void ObjectView::beginTextEditing()
{
    auto* memo = qobject_cast<QTextEdit*>(m_content);
    if (!memo)
        return;
    // Typing lasts until the memo loses focus, when eventFilter makes it read-only again and emits
    // textEdited. typedLines reads the result.
    m_editingText = true;
    memo->setReadOnly(false);
    setMouseTransparent(memo, false);
    memo->setFocus(Qt::MouseFocusReason);
}

QStringList ObjectView::typedLines() const
{
    auto* memo = qobject_cast<QTextEdit*>(m_content);
    if (!memo)
        return {};
    const QString text = memo->toPlainText();
    // Empty text gives no lines rather than one empty line. "a\nb" gives two lines, and a trailing
    // newline adds an empty last line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool ObjectView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::FocusOut && m_editingText) {
        m_editingText = false;
        static_cast<QTextEdit*>(m_content)->setReadOnly(true);
        setMouseTransparent(m_content, true);
        Q_EMIT textEdited(this);
    }
    // The focus-out is only observed; the event still goes on to the memo.
    return QWidget::eventFilter(watched, event);
}

QMargins ObjectView::bevelMargins() const
{
    if (m_bevelKind == 0)
        return {};
    // Flat is one line; the others one line for each of the outer and inner bevels that is set.
    const int width = m_bevelKind == 3 ? 1 : (m_bevelOuter ? 1 : 0) + (m_bevelInner ? 1 : 0);
    // Edge bits are 1 left, 2 top, 4 right and 8 bottom, in QMargins order. For example, edges 5
    // with width 2 give 2 on the left and right only.
    return QMargins(m_bevelEdges & 1 ? width : 0, m_bevelEdges & 2 ? width : 0, m_bevelEdges & 4 ? width : 0,
                    m_bevelEdges & 8 ? width : 0);
}

void ObjectView::placeContent()
{
    // The content is shrunk by exactly the pixels paintEvent draws, so the bevel stays visible
    // around it.
    m_content->setGeometry(rect().marginsRemoved(bevelMargins()));
}

void ObjectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void ObjectView::paintEvent(QPaintEvent*)
{
    if (m_bevelKind == 0)
        return;
    QPainter p(this);
    // Kind 2 uses softer light and dark shades than the other kinds.
    const QColor light = m_bevelKind == 2 ? QColor(240, 240, 240) : Qt::white;
    const QColor dark = m_bevelKind == 2 ? QColor(160, 160, 160) : QColor(128, 128, 128);
    // One ring of the bevel: raised is light above and left, lowered the other way round.
    const auto ring = [&](QRect r, quint8 bevel) {
        if (bevel == 0)
            return;
        // Bevel 2 is raised and 1 is lowered; any other non-zero value paints its ring in the
        // window colour.
        const QColor topLeft = bevel == 2 ? light : bevel == 1 ? dark : palette().color(QPalette::Window);
        const QColor bottomRight = bevel == 2 ? dark : bevel == 1 ? light : palette().color(QPalette::Window);
        if (m_bevelEdges & 1)
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        if (m_bevelEdges & 2)
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        if (m_bevelEdges & 4)
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        if (m_bevelEdges & 8)
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    };
    if (m_bevelKind == 3) { // flat: one dark line on every edge that has it
        const QRect r = rect();
        if (m_bevelEdges & 1)
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
        if (m_bevelEdges & 2)
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
        if (m_bevelEdges & 4)
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
        if (m_bevelEdges & 8)
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        return;
    }
    ring(rect(), m_bevelOuter);
    // The inner ring sits one pixel inside the outer ring when there is one, and at the edge
    // otherwise.
    ring(m_bevelOuter ? rect().adjusted(1, 1, -1, -1) : rect(), m_bevelInner);
}

void ObjectView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the left button is reported, with both the local position and the global one.
    Q_EMIT pressed(this, event->position().toPoint(), event->globalPosition().toPoint());
}

void ObjectView::mouseMoveEvent(QMouseEvent* event)
{
    // Every move is reported, whichever button is held; the receiver decides whether a drag is
    // under way.
    Q_EMIT moved(this, event->globalPosition().toPoint());
}

void ObjectView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released(this);
}

void ObjectView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The position is kept for any button, but the signal is sent only for the left one.
    m_doubleClickAt = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(this);
}

} // namespace zorvan::creator
