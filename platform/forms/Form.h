#pragma once
// A top-level window of the programs. It carries its designed name and caption, keeps its
// geometry in twips and lists itself in the machine-wide window list under the class name
// of its program ("KVWindowClass" for the organizer), so other processes can find it by
// caption. The caption listed is the one the window shows: while minimised a window may
// show another (see setMinimizedCaption).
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

    // Geometry of the frame in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);

    enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    int WindowState() const;
    void setWindowState(int state);

    // Handle under which this window stands in the window list.
    unsigned hWnd() const { return m_hwnd; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void publish();
    QString m_name;
    QString m_class;
    unsigned m_hwnd = 0;
};

} // namespace forms
