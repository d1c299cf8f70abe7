#pragma once
// A window of the organizer as the bare Qt widgets it is drawn with (same kinds, containers,
// places and texts), the baseline the window benchmarks build against their window.
#include "platform/forms/TabControl.h"

#include <map>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <vector>

namespace kvbench {

// One widget of the window as the bare Qt widget it is drawn with.
struct Copy {
    enum Kind { Line, Label, Combo, Editable, Button, Check, Frame, Tabs, List } kind;
    int parent = -1; // index of the copy holding it; -1 the window
    int page = -1;   // its tab, when its holder is the tab control
    QRect geometry;
    QString text;
    QStringList items;
    const QWidget* original = nullptr; // valid while the window copied lives
};

// Copies of the window's widgets, in the order of its children; `keepItems` tells which
// combo boxes keep their designed entries (the others are filled from the data file).
template <class KeepItems>
std::vector<Copy> copyOfWindow(const QWidget& window, const forms::TabControl& tabs,
                               KeepItems keepItems) {
    std::vector<Copy> copies;
    std::map<const QWidget*, int> index;
    // The copy holding a widget: the nearest copied container above it, or a tab's page.
    const auto holderOf = [&](const QWidget* w, Copy& c) -> const QWidget* {
        for (const QWidget* holder = w->parentWidget(); holder != &window;
             holder = holder->parentWidget()) {
            if (const auto it = index.find(holder); it != index.end()) {
                c.parent = it->second;
                return holder;
            }
            for (int t = 0; t < tabs.Tabs(); ++t)
                if (tabs.page(t) == holder) {
                    c.parent = index.at(&tabs);
                    c.page = t;
                    return holder;
                }
        }
        return &window;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        Copy c{};
        c.original = w;
        if (w == &tabs) {
            c.kind = Copy::Tabs;
            for (int t = 0; t < tabs.Tabs(); ++t)
                c.items << tabs.TabCaption(t);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            c.kind = combo->isEditable() ? Copy::Editable : Copy::Combo;
            if (keepItems(combo))
                for (int i = 0; i < combo->count(); ++i)
                    c.items << combo->itemText(i);
        } else if (qobject_cast<QListWidget*>(w)) {
            c.kind = Copy::List;
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            c.kind = Copy::Line;
            c.text = line->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            c.kind = Copy::Label;
            c.text = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            c.kind = Copy::Button;
            c.text = button->text();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            c.kind = Copy::Check;
            c.text = check->text();
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            c.kind = Copy::Frame;
            c.text = frame->title();
        } else {
            continue;
        }
        const QWidget* holder = holderOf(w, c);
        c.geometry = QRect(w->mapTo(holder, QPoint(0, 0)), w->size());
        index[w] = int(copies.size());
        copies.push_back(std::move(c));
    }
    return copies;
}

// The bare widgets of the copies inside window, one per copy in the same order; the tab
// control's pages are made with it.
inline std::vector<QWidget*> buildCopy(const std::vector<Copy>& copies, QWidget& window,
                                       QTabWidget*& tabs) {
    std::vector<QWidget*> made;
    std::vector<QWidget*> pages;
    tabs = nullptr;
    for (const Copy& c : copies) {
        QWidget* holder = c.parent < 0  ? &window
                          : c.page >= 0 ? pages[std::size_t(c.page)]
                                        : made[std::size_t(c.parent)];
        QWidget* w = nullptr;
        switch (c.kind) {
        case Copy::Tabs:
            tabs = new QTabWidget(holder);
            for (const QString& caption : c.items) {
                pages.push_back(new QWidget);
                tabs->addTab(pages.back(), caption);
            }
            w = tabs;
            break;
        case Copy::Combo:
        case Copy::Editable: {
            auto* combo = new QComboBox(holder);
            combo->setEditable(c.kind == Copy::Editable);
            combo->addItems(c.items);
            w = combo;
            break;
        }
        case Copy::List:
            w = new QListWidget(holder);
            break;
        case Copy::Line:
            w = new QLineEdit(c.text, holder);
            break;
        case Copy::Label:
            w = new QLabel(c.text, holder);
            break;
        case Copy::Button:
            w = new QPushButton(c.text, holder);
            break;
        case Copy::Check:
            w = new QCheckBox(c.text, holder);
            break;
        case Copy::Frame:
            w = new QGroupBox(c.text, holder);
            break;
        }
        w->setGeometry(c.geometry);
        made.push_back(w);
    }
    return made;
}

} // namespace kvbench
