#include "platform/forms/Fonts.h"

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
    QFont font(installedFamily(name));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace forms
