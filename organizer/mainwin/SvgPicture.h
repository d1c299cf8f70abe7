#pragma once
// The organizer's own pictures, drawn as SVG and compiled into the program. Each is drawn for
// the screen it shows on: a picture at the window's device pixel ratio, an icon at whatever
// size and ratio its button asks for, so that nothing is blurred on a high-DPI screen.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kv {

// `name` is one of the organizer's images ("kvicon.svg"); `size` is in logical pixels.
QPixmap svgPicture(const QString& name, QSize size, qreal devicePixelRatio);
QIcon svgIcon(const QString& name);

} // namespace kv
