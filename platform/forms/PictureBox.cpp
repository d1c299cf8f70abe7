#include "platform/forms/PictureBox.h"

#include "platform/forms/Twips.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>



namespace forms {

namespace {

// The painter works in pixels of the screen's density; the box's callers in twips.
QPointF pixels(double x, double y) {
    return QPointF(x / TwipsPerPixel, y / TwipsPerPixel);
}

} // namespace


PictureBox::PictureBox(QWidget* parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {
    setBorderStyle(vbFixedSingle);
    setBackColor(vbButtonFace);
    events().watch(this);
    events().setMouseClick(&onClick);
}

PictureBox::~PictureBox() {
    endPainting();
}

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void PictureBox::setBorderStyle(int style) {
    setFrameStyle(style == vbFixedSingle ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(style == vbFixedSingle ? 2 : 0);
}

// The designed size less the border, so a box without border measures as designed.
int PictureBox::ScaleWidth() const {
    return Width() - (width() - contentsRect().width()) * TwipsPerPixel;
}

int PictureBox::ScaleHeight() const {
    return Height() - (height() - contentsRect().height()) * TwipsPerPixel;
}

void PictureBox::setDrawWidth(int pixels) {
    m_drawWidth = pixels < 1 ? 1 : pixels;
    m_penColour = -1;
}

QImage& PictureBox::surface() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = (contentsRect().size() * ratio).expandedTo(QSize(1, 1));
    if (m_drawing.size() != size || m_drawing.devicePixelRatio() != ratio) {
        QImage grown(size, QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        grown.fill(vbColor(BackColor()));
        if (!m_drawing.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_drawing);
        }
        m_drawing = grown;
    }
    return m_drawing;
}

// One painter stays open on the drawing between operations; it ends before the drawing is
// shown, read whole or grown.
QPainter& PictureBox::painter(long colour) {
    m_drawnOn = true;
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&surface());
        m_painter->setFont(font());
        m_penColour = -1;
    }
    if (colour != m_penColour) {
        // Lines are whole pixels of the screen wide at any scale; a line ends where it is
        // told to, since what is drawn next to it reads the colour beside it.
        QPen pen(vbColor(colour), m_drawWidth * m_drawing.devicePixelRatio());
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        m_painter->setPen(pen);
        m_penColour = colour;
    }
    return *m_painter;
}

void PictureBox::endPainting() const {
    m_painter.reset();
}

void PictureBox::Cls() {
    endPainting();
    // A drawing cleared and not drawn on since needs no second fill.
    QImage& image = surface();
    if (m_drawnOn || m_clearedIn != BackColor())
        image.fill(vbColor(BackColor()));
    m_drawnOn = false;
    m_clearedIn = BackColor();
    m_penX = m_penY = 0;
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long colour) {
    painter(colour).drawLine(pixels(x1, y1), pixels(x2, y2));
    m_penX = x2;
    m_penY = y2;
    update();
}

void PictureBox::LineBy(double dx, double dy, long colour) {
    Line(m_penX, m_penY, m_penX + dx, m_penY + dy, colour);
}

void PictureBox::FilledBox(double x1, double y1, double x2, double y2, long colour) {
    // Both corners belong to the box.
    const QRectF box = QRectF(pixels(x1, y1), pixels(x2, y2)).normalized();
    painter(colour).fillRect(box.adjusted(0, 0, 1, 1), vbColor(colour));
    m_penX = x2;
    m_penY = y2;
    update();
}

void PictureBox::PSet(double x, double y, long colour) {
    painter(colour).drawPoint(pixels(x, y));
    m_penX = x;
    m_penY = y;
    update();
}

long PictureBox::Point(double x, double y) const {
    if (m_drawing.isNull())
        return -1;
    const qreal ratio = m_drawing.devicePixelRatio() / TwipsPerPixel;
    const QPoint at(int(x * ratio), int(y * ratio));
    if (!m_drawing.rect().contains(at))
        return -1;
    const QRgb c = m_drawing.pixel(at);
    return long(qRed(c)) | long(qGreen(c)) << 8 | long(qBlue(c)) << 16;
}

void PictureBox::Print(const QString& text) {
    QPainter& p = painter(ForeColor());
    if (!m_textMetrics)
        m_textMetrics.emplace(font());
    p.drawText(pixels(m_penX, m_penY) + QPointF(0, m_textMetrics->ascent()), text);
    m_penX = 0;
    m_penY += m_textMetrics->height() * TwipsPerPixel;
    update();
}

double PictureBox::TextWidth(const QString& text) const {
    return QFontMetricsF(font()).horizontalAdvance(text) * TwipsPerPixel;
}

QImage PictureBox::Drawing() const {
    endPainting();
    return m_drawing;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    endPainting();
    if (!m_picture.isNull() || !m_drawing.isNull()) {
        QPainter painter(this);
        if (!m_drawing.isNull())
            painter.drawImage(contentsRect().topLeft(), m_drawing);
        if (!m_picture.isNull())
            painter.drawPixmap(contentsRect().topLeft(), m_picture);
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    endPainting();
    if (!m_drawing.isNull())
        surface();
}

void PictureBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Texts printed after a change of font or colours take the new ones.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        endPainting();
        m_textMetrics.reset();
    }
}

} // namespace forms
