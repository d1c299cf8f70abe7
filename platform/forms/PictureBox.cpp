#include "platform/forms/PictureBox.h"

#include "platform/forms/Twips.h"

#include <QFontMetricsF>
#include <QPainter>



namespace forms {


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
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&surface());
        m_painter->scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);
        m_painter->setFont(font());
    }
    // Lines are whole pixels of the screen wide at any scale; a line ends where it is told
    // to, since what is drawn next to it reads the colour beside it.
    QPen pen(vbColor(colour), m_drawWidth * m_drawing.devicePixelRatio());
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    return *m_painter;
}

void PictureBox::endPainting() const {
    m_painter.reset();
}

void PictureBox::Cls() {
    endPainting();
    surface().fill(vbColor(BackColor()));
    m_penX = m_penY = 0;
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long colour) {
    painter(colour).drawLine(QPointF(x1, y1), QPointF(x2, y2));
    m_penX = x2;
    m_penY = y2;
    update();
}

void PictureBox::LineBy(double dx, double dy, long colour) {
    Line(m_penX, m_penY, m_penX + dx, m_penY + dy, colour);
}

void PictureBox::FilledBox(double x1, double y1, double x2, double y2, long colour) {
    // Both corners belong to the box.
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    painter(colour).fillRect(box.adjusted(0, 0, TwipsPerPixel, TwipsPerPixel), vbColor(colour));
    m_penX = x2;
    m_penY = y2;
    update();
}

void PictureBox::PSet(double x, double y, long colour) {
    painter(colour).drawPoint(QPointF(x, y));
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
    const QColor c = m_drawing.pixelColor(at);
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

void PictureBox::Print(const QString& text) {
    QPainter& p = painter(ForeColor());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics = p.fontMetrics();
    // The painter works in twips; the text is drawn at the font's own size in pixels.
    p.save();
    p.scale(TwipsPerPixel, TwipsPerPixel);
    p.drawText(QPointF(m_penX / TwipsPerPixel, m_penY / TwipsPerPixel + metrics.ascent()), text);
    p.restore();
    m_penX = 0;
    m_penY += metrics.height() * TwipsPerPixel;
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

} // namespace forms
