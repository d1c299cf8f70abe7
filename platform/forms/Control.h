#pragma once
// What every control of a form has, over the Qt widget W that shows it: designed geometry in
// twips inside its container, the designed font by name, colours, Enabled and Visible as
// the control's own settings, TabIndex, ToolTipText, Tag, focus and the events of
// ControlHandlers.h. Each control kind (TextBox, ListBox, ...) adds its own properties and
// events as public on<Event> members in the same way.
#include "platform/forms/Colors.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/ControlHandlers.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/TabOrder.h"
#include "platform/forms/TwipsValue.h"
#include "platform/runtime/RuntimeError.h"

#include <QPalette>
#include <QString>
#include <QWidget>

namespace forms {

template <class W> class Control : public W, public ControlHandlers {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Left() const { return m_left.read(W::x()); }
    int Top() const { return m_top.read(W::y()); }
    int Width() const { return m_width.read(W::width()); }
    int Height() const { return m_height.read(W::height()); }
    void setLeft(int left) { W::move(m_left.set(left), W::y()); }
    void setTop(int top) { W::move(W::x(), m_top.set(top)); }
    void setWidth(int width) { W::resize(m_width.set(width), W::height()); }
    void setHeight(int height) { W::resize(W::width(), m_height.set(height)); }
    void Move(int left, int top) { W::move(m_left.set(left), m_top.set(top)); }
    void Move(int left, int top, int width, int height) {
        Move(left, top);
        W::resize(m_width.set(width), m_height.set(height));
    }

    // The control's own settings, whatever its container shows (a control on a tab that is
    // not in front stays Visible). Set them with QWidget's setEnabled and setVisible.
    bool Enabled() const { return !W::testAttribute(Qt::WA_ForceDisabled); }
    bool Visible() const {
        return !(W::testAttribute(Qt::WA_WState_Hidden) &&
                 W::testAttribute(Qt::WA_WState_ExplicitShowHide));
    }

    int TabIndex() const { return TabOrder::indexOf(const_cast<Control*>(this)); }
    void setTabIndex(int index) { TabOrder::move(this, index); }

    QString ToolTipText() const { return W::toolTip(); }
    void setToolTipText(const QString& text) { W::setToolTip(text); }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Fonts keep their designed names; what is drawn is the installed stand-in.
    void setDesignedFont(const QString& name, double size, bool bold = false, bool italic = false,
                         bool underline = false) {
        m_fontName = name;
        setControlFont(*this, designedFont(name, size, bold, italic, underline));
    }
    QString FontName() const { return m_fontName; }
    double FontSize() const { return W::font().pointSizeF(); }
    bool FontBold() const { return W::font().bold(); }
    bool FontItalic() const { return W::font().italic(); }

    long BackColor() const { return m_backColor; }
    void setBackColor(long colour) {
        m_backColor = colour;
        QPalette p = W::palette();
        p.setColor(QPalette::Window, vbColor(colour));
        p.setColor(QPalette::Base, vbColor(colour));
        W::setPalette(p);
        W::setAutoFillBackground(true);
    }
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long colour) {
        m_foreColor = colour;
        QPalette p = W::palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, vbColor(colour));
        W::setPalette(p);
    }

    // As the design's SetFocus: a control that is disabled or not Visible cannot take it
    // (error 5). In a window not yet on screen the control takes the focus when it shows.
    void SetFocus() {
        if (!Enabled() || !Visible())
            vb::raise(vb::errInvalidProcedureCall);
        W::setFocus(Qt::OtherFocusReason);
    }

protected:
    // Geometry in twips inside the container `parent` (a form, frame, picture box or tab).
    Control(QWidget* parent, int left, int top, int width, int height)
        : W(parent), m_events(*this, this) {
        setDesignedFont(QString::fromLatin1(DefaultFontName), DefaultFontSize);
        Move(left, top, width, height);
        TabOrder::add(this);
    }

    ControlEvents& events() { return m_events; }

private:
    TwipsValue m_left, m_top, m_width, m_height;
    QString m_tag;
    QString m_fontName;
    long m_backColor = vbWindowBackground;
    long m_foreColor = vbWindowText;
    ControlEvents m_events;
};

} // namespace forms
