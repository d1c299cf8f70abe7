#include "platform/forms/Fonts.h"

#include "platform/forms/ControlHandlers.h"

#include <QWidget>
#include <vector>

namespace forms {

namespace {

// The stand-ins, and how far each is narrowed to keep the width of the face it stands for.
struct StandIn {
    const char* designed;
    const char* installed;
    int stretch; // percent of the installed face's width
};
constexpr StandIn StandIns[] = {
    {"MS Sans Serif", "Liberation Sans", 100},
    {"Arial", "Liberation Sans", 100},
    {"Times New Roman", "Liberation Serif", 100},
    {"Courier New", "Liberation Mono", 100},
    // The small raster face for tight column heads: its letters are narrower than any
    // installed face at its size.
    {"Small Fonts", "Liberation Sans", 85},
};

const StandIn* standInOf(const QString& designedName) {
    for (const StandIn& s : StandIns)
        if (designedName.compare(QLatin1String(s.designed), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

QString installedFamily(const QString& designedName) {
    const StandIn* s = standInOf(designedName);
    return s ? QString::fromLatin1(s->installed) : designedName;
}

QFont designedFont(const QString& name, double size, bool bold, bool italic, bool underline) {
    struct Entry {
        QString name;
        double size;
        unsigned style;
        QFont font;
    };
    // A window names a handful of fonts, each for many controls.
    static std::vector<Entry> resolved;
    const unsigned style = (bold ? 1u : 0u) | (italic ? 2u : 0u) | (underline ? 4u : 0u);
    for (const Entry& e : resolved)
        if (e.size == size && e.style == style && e.name == name)
            return e.font;
    QFont font(installedFamily(name));
    font.setPointSizeF(size);
    if (const StandIn* s = standInOf(name); s && s->stretch != 100)
        font.setStretch(s->stretch);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    resolved.push_back({name, size, style, font});
    return font;
}

namespace {

// True when the widget shows a font that a container inside its window set.
bool inheritsSetFont(const QWidget& widget) {
    for (const QWidget* p = widget.parentWidget(); p; p = p->parentWidget()) {
        if (p->testAttribute(Qt::WA_SetFont))
            return true;
        // The window's own font has been tested by now; fonts do not pass from one window to
        // another by default.
        if (p->isWindow())
            break;
    }
    return false;
}

bool isControl(QWidget* widget) {
    return dynamic_cast<ControlHandlers*>(widget) != nullptr;
}

} // namespace

void setControlFont(QWidget& control, const QFont& font) {
    const QFont shown = control.font();
    // Properties the font leaves unset are filled from the shown one, so only a real difference
    // counts.
    const bool changes = font.resolve(shown) != shown;
    if (!changes && (control.testAttribute(Qt::WA_SetFont) || inheritsSetFont(control)))
        return;
    if (changes) {
        // Must come before control.setFont(), after which these widgets would already report the
        // new font.
        for (QWidget* inside : control.findChildren<QWidget*>()) {
            if (inside->testAttribute(Qt::WA_SetFont) || !isControl(inside))
                continue;
            QFont own = inside->font();
            // With the full mask no property is taken from the container's new font.
            own.setResolveMask(QFont::AllPropertiesResolved);
            inside->setFont(own);
        }
    }
    control.setFont(font);
}

} // namespace forms
