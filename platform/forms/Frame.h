#pragma once
// A frame: a captioned container. Controls made inside it take their geometry from its
// top-left corner.
#include "platform/forms/Control.h"

#include <functional>
#include <QGroupBox>

namespace forms {

class Frame : public Control<QGroupBox> {
public:
    Frame(QWidget* parent, int left, int top, int width, int height,
          const QString& caption = QString());

    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }

    std::function<void()> onClick;
};

} // namespace forms
