/*
 * Shows one of several stacked containers at a time, picked by a QTabBar along the top. The user's
 * choice and setTab both end in the bar's currentChanged signal, whose handler calls showPage and
 * then reports the tab left behind, so m_current and the pages follow the bar. Tab numbers given
 * by callers pass checkTab before they index the pages or the bar.
 */
#include "platform/forms/TabControl.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace forms {

TabControl::TabControl(QWidget* parent, int left, int top, int width, int height,
                       const QStringList& captions)
    : Control(parent, left, top, width, height), m_bar(new QTabBar(this)) {
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    for (const QString& caption : captions) {
        m_bar->addTab(caption);
        // Each tab's container covers the whole control, so designed positions need no
        // offset; the tab row stays on top of it.
        auto* page = new QWidget(this);
        page->setGeometry(rect());
        page->hide();
        events().watch(page, ControlEvents::Mouse);
        m_pages.push_back(page);
    }
    // The pages were made after the bar and so lie above it; without this they would cover the
    // tabs.
    m_bar->raise();
    m_bar->setGeometry(0, 0, this->width(), m_bar->sizeHint().height());
    events().watch(this, ControlEvents::Mouse);
    events().watch(m_bar, ControlEvents::Keys | ControlEvents::Focus);
    setFocusProxy(m_bar);
    // The bar made its first tab current while the tabs were added, before the connect below, so
    // that page is shown by hand and no onClick runs for it.
    if (!m_pages.empty())
        m_pages.front()->show();
    connect(m_bar, &QTabBar::currentChanged, this, [this](int tab) {
        // Read before showPage overwrites it, so that during onClick Tab() gives the new tab and
        // the argument the old one.
        const int previous = m_current;
        showPage(tab);
        if (onClick && tab != previous)
            onClick(previous);
    });
}

void TabControl::checkTab(int tab) const {
    if (tab < 0 || tab >= Tabs())
        vb::raise(381);
}

int TabControl::Tabs() const {
    return static_cast<int>(m_pages.size());
}

QWidget* TabControl::page(int tab) const {
    checkTab(tab);
    return m_pages[static_cast<std::size_t>(tab)];
}

int TabControl::Tab() const {
    return m_current;
}

void TabControl::setTab(int tab) {
    checkTab(tab);
    m_bar->setCurrentIndex(tab);
}

void TabControl::showPage(int tab) {
    m_current = tab;
    for (int i = 0; i < Tabs(); ++i)
        m_pages[static_cast<std::size_t>(i)]->setVisible(i == tab);
    m_bar->raise();
}

QString TabControl::TabCaption(int tab) const {
    checkTab(tab);
    return m_bar->tabText(tab);
}

void TabControl::setTabCaption(int tab, const QString& caption) {
    checkTab(tab);
    m_bar->setTabText(tab, caption);
}

bool TabControl::TabEnabled(int tab) const {
    checkTab(tab);
    return m_bar->isTabEnabled(tab);
}

// Disabling the tab in front makes Qt bring another enabled one forward if there is one, so
// onClick can run from here.
void TabControl::setTabEnabled(int tab, bool enabled) {
    checkTab(tab);
    m_bar->setTabEnabled(tab, enabled);
}

QRect TabControl::frameRect() const {
    // The frame starts on the bar's last pixel row so that the two join: a bar 25 high puts its
    // top at 24.
    return rect().adjusted(0, m_bar->height() - 1, 0, 0);
}

void TabControl::resizeEvent(QResizeEvent* event) {
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    for (QWidget* page : m_pages)
        page->setGeometry(rect());
    Control::resizeEvent(event);
}

void TabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = frameRect();
    option.tabBarSize = m_bar->size();
    option.shape = m_bar->shape();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

} // namespace forms
