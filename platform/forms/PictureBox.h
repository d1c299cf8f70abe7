#pragma once
// A picture box: a container with a border that shows a picture at its top-left corner.
// Controls made inside it take their geometry from its inner top-left corner.
//
// It is also a drawing surface that keeps what is drawn between repaints: lines, filled
// boxes, points and text at the pen position, all in twips of its inner area with y growing
// downward. The drawing is held at the screen's pixel density and grows with the box.
#include "platform/forms/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <QFontMetricsF>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace forms {

class PictureBox : public Control<QFrame> {
public:
    enum BorderStyleValue { vbBSNone = 0, vbFixedSingle = 1 };

    PictureBox(QWidget* parent, int left, int top, int width, int height);
    ~PictureBox() override;

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    int BorderStyle() const { return frameShape() == QFrame::NoFrame ? vbBSNone : vbFixedSingle; }
    void setBorderStyle(int style);

    // The inner area in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Line width in pixels, 1 or more.
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels);
    // The pen position in twips; a line ends there, a text starts there.
    double CurrentX() const { return m_penX; }
    double CurrentY() const { return m_penY; }

    // Empties the drawing to the back colour; the pen goes to (0, 0).
    void Cls();
    void Line(double x1, double y1, double x2, double y2, long colour);
    // A line from the pen by (dx, dy).
    void LineBy(double dx, double dy, long colour);
    // A box filled in the colour between two corners (both drawn); the pen goes to the second.
    void FilledBox(double x1, double y1, double x2, double y2, long colour);
    void PSet(double x, double y, long colour);
    // The colour (0x00BBGGRR) at a point; -1 outside the box.
    long Point(double x, double y) const;
    // The text in the fore colour and font, its top-left corner at the pen; the pen then goes
    // to the start of the next line.
    void Print(const QString& text);
    // The width of the text in twips as Print draws it.
    double TextWidth(const QString& text) const;

    // The drawing as it stands, at the screen's pixel density.
    QImage Drawing() const;

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage& surface();
    QPainter& painter(long colour);
    void endPainting() const;

    QPixmap m_picture;
    QImage m_drawing;
    mutable std::unique_ptr<QPainter> m_painter;
    long m_penColour = -1;
    bool m_drawnOn = true;   // since the last clear
    long m_clearedIn = -1;   // the back colour of that clear
    std::optional<QFontMetricsF> m_textMetrics;
    int m_drawWidth = 1;
    double m_penX = 0;
    double m_penY = 0;
};

} // namespace forms
