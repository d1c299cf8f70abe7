#pragma once
// The TabIndex order of a window's controls: a control joins at the end when it is made and
// can be moved to another place, the others moving up or down as the design tool does.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace forms {

class TabOrder : public QObject {
public:
    static void add(QWidget* control);
    static int indexOf(QWidget* control);
    static void move(QWidget* control, int index);

private:
    explicit TabOrder(QWidget* window);
    static TabOrder* of(QWidget* control);
    void purge();
    void chain();
    std::vector<QPointer<QWidget>> m_controls;
};

} // namespace forms
