#pragma once
// A menu of a window, or an item of a menu, under its designed name. Menus are made in the
// designed order: a menu of the menu bar takes its window, an item or a submenu takes its
// menu. The window owns its menu bar, and its controls stand beneath it (Form::ClientArea).
//     forms::Menu SHTFile{this, QStringLiteral("&File")};
//     forms::Menu SHExit{&SHTFile, QStringLiteral("E&xit...")};
// "&" marks the access key; the caption "-" makes a separator. Checked, Enabled and Visible
// change by code only: choosing an item runs its Click and leaves its check mark as it was.
// Opening a menu that holds items runs its Click. A window whose menus are all hidden shows
// no menu bar, and its client area takes the bar's place.
#include <functional>
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace forms {

class Form;

class Menu {
public:
    Menu(Form* form, const QString& caption);
    Menu(Menu* parent, const QString& caption, const QKeySequence& shortcut = {});
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool Checked() const { return m_checked; }
    void setChecked(bool on);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    QKeySequence Shortcut() const { return m_shortcut; }
    void setShortcut(const QKeySequence& shortcut);

    std::function<void()> onClick;

    // What stands in the menu bar or in the parent menu for this one (for tests and the
    // desktop).
    QAction* action() const;
    // The popup of a menu that holds items; nullptr for a plain item.
    QMenu* popup() const { return m_popup; }

private:
    QMenu* ensurePopup();
    void apply(QAction* action) const;
    void clicked();
    void updateBar();

    Form* m_form;
    Menu* m_parent;
    QString m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    QKeySequence m_shortcut;
    QAction* m_item = nullptr; // a plain item, until it gets items of its own
    QMenu* m_popup = nullptr;
    int m_children = 0;
};

} // namespace forms
