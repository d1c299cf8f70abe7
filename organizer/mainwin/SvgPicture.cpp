/*
 * Draws the organizer's SVG images as pixmaps and icons. Both ways get their renderer from one
 * cache by image name, so a picture and an icon of the same name share it, and both draw through
 * the same function.
 */
#include "organizer/mainwin/SvgPicture.h"

#include <memory>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// The images live in a static library; naming them here links them in.
static void initOrganizerImages() {
    // The macro must stand outside any namespace, hence this function ahead of kv.
    Q_INIT_RESOURCE(mainwin);
}

namespace kv {

namespace {

// Each image is read once and drawn as often as asked.
std::shared_ptr<QSvgRenderer> renderer(const QString& name) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(name);
    if (it == renderers.end()) {
        // Runs once, before the first image is looked up, since the resource paths exist only
        // after it.
        static const bool loaded = (initOrganizerImages(), true);
        (void)loaded;
        // An image that could not be read is cached too; callers find out through isValid.
        it = renderers.insert(name,
                              std::make_shared<QSvgRenderer>(QStringLiteral(":/images/") + name));
    }
    return it.value();
}

// The opacity stays set on the painter, so paint saves and restores it around the call.
void draw(QSvgRenderer& svg, QPainter& painter, const QRectF& rect, QIcon::Mode mode) {
    if (mode == QIcon::Disabled)
        painter.setOpacity(0.4);
    svg.render(&painter, rect);
}

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> svg) : m_svg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        draw(*m_svg, *painter, rect, mode);
        painter->restore();
    }
    // Asked in device pixels; the icon sets the ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        draw(*m_svg, painter, QRectF(QPointF(0, 0), QSizeF(size)), mode);
        return pixmap;
    }
    // The copy shares the renderer, so cloning an icon reads nothing again.
    QIconEngine* clone() const override { return new SvgIconEngine(m_svg); }
    bool isNull() override { return !m_svg->isValid(); }

private:
    std::shared_ptr<QSvgRenderer> m_svg;
};

} // namespace

QPixmap svgPicture(const QString& name, QSize size, qreal devicePixelRatio) {
    const std::shared_ptr<QSvgRenderer> svg = renderer(name);
    if (!svg->isValid() || size.isEmpty())
        return QPixmap();
    // The pixmap is made in device pixels: 16 by 16 at a ratio of 1.5 gives 24 by 24. Setting the
    // ratio afterwards makes it show at 16 by 16 again.
    QPixmap pixmap((QSizeF(size) * devicePixelRatio).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(*svg, painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())), QIcon::Normal);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon svgIcon(const QString& name) {
    // QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(renderer(name)));
}

} // namespace kv
