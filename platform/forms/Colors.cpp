#include "platform/forms/Colors.h"

#include <QApplication>
#include <QPalette>

namespace forms {

QColor vbColor(long colour) {
    if ((colour & 0x80000000L) == 0)
        return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QPalette p = QApplication::palette();
    switch (colour & 0xFF) {
    case 0x00:
        return p.color(QPalette::Mid); // scroll bars
    case 0x02:
        // The desktop's accent, which Linux window managers give the active window's title;
        // they name no colour of their own for it.
        return p.color(QPalette::Active, QPalette::Highlight);
    case 0x05:
        return p.color(QPalette::Base); // window background
    case 0x08:
        return p.color(QPalette::Text); // window text
    case 0x0D:
        return p.color(QPalette::Highlight);
    case 0x0E:
        return p.color(QPalette::HighlightedText);
    case 0x11:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 0x12:
        return p.color(QPalette::ButtonText);
    default:
        return p.color(QPalette::Button); // button face and the rest of the 3D set
    }
}

} // namespace forms
