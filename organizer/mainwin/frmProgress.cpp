#include "organizer/mainwin/frmProgress.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/WindowState.h"

#include <QPainter>

namespace kv {

WindowRef<frmProgress> ProgressForm;

frmProgress::frmProgress() : forms::Form(QStringLiteral("frmProgress"), OrganizerWindowClass) {
    // No caption, border buttons or taskbar entry: only the box with its one line.
    setBorderStyle(vbBSNone);
    setControlBox(false);
    setShowInTaskbar(false);
    Move(0, 0, 3915, 615);
    lblWait.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75);
    lblWait.setAlignment(forms::Label::vbCenter);
    onLoad = [this] { Form_Load(); };
}

void frmProgress::Form_Load() {
    CenterForm(*this);
}

void frmProgress::paintEvent(QPaintEvent*) {
    // The single border the box would have had from its window frame.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kv
