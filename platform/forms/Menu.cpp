#include "platform/forms/Menu.h"

#include "platform/forms/Form.h"

#include <algorithm>
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace forms {

Menu::Menu(Form* form, const QString& caption)
    : m_form(form), m_parent(nullptr), m_caption(caption) {
    // A menu of the bar always opens a popup, even before its items are made.
    form->menuBar()->addAction(ensurePopup()->menuAction());
}

Menu::Menu(Menu* parent, const QString& caption, const QKeySequence& shortcut)
    : m_form(parent->m_form), m_parent(parent), m_caption(caption), m_shortcut(shortcut) {
    QMenu* container = parent->ensurePopup();
    ++parent->m_children;
    m_item = new QAction(m_form);
    m_item->setSeparator(caption == QLatin1String("-"));
    apply(m_item);
    QObject::connect(m_item, &QAction::triggered, m_form, [this] { clicked(); });
    container->addAction(m_item);
}

Menu::~Menu() {
    delete m_item;
    delete m_popup;
    if (m_parent)
        --m_parent->m_children;
}

QAction* Menu::action() const {
    return m_popup ? m_popup->menuAction() : m_item;
}

QMenu* Menu::ensurePopup() {
    if (m_popup)
        return m_popup;
    m_popup = new QMenu(m_form);
    apply(m_popup->menuAction());
    QObject::connect(m_popup, &QMenu::aboutToShow, m_form, [this] { clicked(); });
    if (m_item) {
        // A plain item that gets items of its own becomes a submenu in the same place.
        QWidget* container = m_parent->m_popup;
        container->insertAction(m_item, m_popup->menuAction());
        container->removeAction(m_item);
        delete m_item;
        m_item = nullptr;
    }
    return m_popup;
}

void Menu::apply(QAction* action) const {
    // A separator's "-" names the line; the desktop would draw it as a heading beside it.
    action->setText(action->isSeparator() ? QString() : m_caption);
    action->setCheckable(m_checked);
    action->setChecked(m_checked);
    action->setEnabled(m_enabled);
    action->setVisible(m_visible);
    action->setShortcut(m_shortcut);
}

void Menu::clicked() {
    // The check mark is the code's to change.
    if (QAction* a = action(); a->isChecked() != m_checked)
        a->setChecked(m_checked);
    if (onClick)
        onClick();
}

void Menu::setCaption(const QString& caption) {
    m_caption = caption;
    apply(action());
}

void Menu::setChecked(bool on) {
    m_checked = on;
    action()->setCheckable(on);
    action()->setChecked(on);
}

void Menu::setEnabled(bool on) {
    m_enabled = on;
    action()->setEnabled(on);
}

void Menu::setVisible(bool on) {
    m_visible = on;
    action()->setVisible(on);
    if (!m_parent)
        updateBar();
}

void Menu::setShortcut(const QKeySequence& shortcut) {
    m_shortcut = shortcut;
    action()->setShortcut(shortcut);
}

void Menu::updateBar() {
    QMenuBar* bar = m_form->m_menuBar;
    const QList<QAction*> menus = bar->actions();
    const bool any =
        std::any_of(menus.begin(), menus.end(), [](const QAction* a) { return a->isVisible(); });
    bar->setVisible(any);
    // The controls move at once, as the window's client area grows or shrinks.
    m_form->layout()->activate();
}

} // namespace forms
