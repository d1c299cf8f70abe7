#pragma once
// A top-level window of the programs. It carries its designed name and caption, keeps its
// geometry in twips and lists itself in the machine-wide window list under the class name
// of its program ("KVWindowClass" for the organizer), so other processes can find it by
// caption. It stays listed while it exists, shown or hidden, and the list always carries the
// caption it has now (while minimised the program may give it another one).
#include "platform/forms/TwipsValue.h"

#include <optional>
#include <QSize>
#include <QString>
#include <QWidget>

namespace forms {

class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& name, const QString& windowClass, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return m_name; }
    QString Caption() const;
    void setCaption(const QString& caption);

    // Geometry of the frame in twips. A size set before the window is on screen, while its
    // border is not yet known, reads back as set and is applied to the frame once shown.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void setLeft(int left) { Move(left, Top()); }
    void setTop(int top) { Move(Left(), top); }
    void setWidth(int width) { Move(Left(), Top(), width, Height()); }
    void setHeight(int height) { Move(Left(), Top(), Width(), height); }

    enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    int WindowState() const;
    void setWindowState(int state);

    // Handle under which this window stands in the window list.
    unsigned hWnd() const { return m_hwnd; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void publish();
    void applyFrameSize();
    QString m_name;
    QString m_class;
    unsigned m_hwnd = 0;
    TwipsValue m_left, m_top, m_width, m_height;
    std::optional<QSize> m_frameSize; // designed outer size (pixels) not yet applied
};

} // namespace forms
