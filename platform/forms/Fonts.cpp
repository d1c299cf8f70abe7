/*
 * Designed names pass through a family table, and finished fonts stay in a process-wide list
 * searched by name, size and style. Applying a font is a separate step that looks at the widget's
 * parents and descendants before it sets anything.
 */
#include "platform/forms/Fonts.h"

#include "platform/forms/ControlHandlers.h"

#include <QWidget>
#include <vector>

namespace forms {

QString installedFamily(const QString& designedName) {
    static const struct {
        const char* designed;
        const char* installed;
    } map[] = {{"MS Sans Serif", "Liberation Sans"},
               {"Arial", "Liberation Sans"},
               {"Times New Roman", "Liberation Serif"},
               {"Courier New", "Liberation Mono"}};
    for (const auto& m : map)
        if (designedName.compare(QLatin1String(m.designed), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.installed);
    return designedName;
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
    // Bold with underline gives 1 | 4 = 5, so one comparison covers all three flags.
    const unsigned style = (bold ? 1u : 0u) | (italic ? 2u : 0u) | (underline ? 4u : 0u);
    for (const Entry& e : resolved)
        if (e.size == size && e.style == style && e.name == name)
            return e.font;
    QFont font(installedFamily(name));
    font.setPointSizeF(size);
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
