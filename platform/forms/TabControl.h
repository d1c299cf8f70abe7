#pragma once
// The tabbed dialog control: a row of tabs over a frame, and one container per tab. Controls
// made on a tab (parent page(i)) take their geometry from the control's own top-left corner,
// tab row included, as in the design. Click runs with the tab that was in front whenever the
// tab in front changes, by the user or by code setting Tab.
#include "platform/forms/Control.h"

#include <functional>
#include <QStringList>
#include <vector>

class QTabBar;

namespace forms {

class TabControl : public Control<QWidget> {
public:
    TabControl(QWidget* parent, int left, int top, int width, int height,
               const QStringList& captions);

    int Tabs() const;
    QWidget* page(int tab) const; // error 381 for a tab that does not exist
    int Tab() const;
    void setTab(int tab); // error 381 for a tab that does not exist
    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& caption);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool enabled);
    QTabBar* tabBar() const { return m_bar; }

    std::function<void(int previousTab)> onClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkTab(int tab) const;
    void showPage(int tab);
    QRect frameRect() const;

    QTabBar* m_bar;
    std::vector<QWidget*> m_pages;
    int m_current = 0;
};

} // namespace forms
