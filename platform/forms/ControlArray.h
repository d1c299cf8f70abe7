#pragma once
// A control array: controls of one kind under one name, each with its designed index (the
// indexes need not start at 0 or follow each other). Handlers are bound once for the whole
// array and get the index first, as the design's handlers do:
//     lblNavigator.bind(&Label::onClick, [this](int index) { lblNavigator_Click(index); });
// Elements added later (loaded at run time) get the bound handlers too.
#include "platform/runtime/RuntimeError.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace forms {

template <class T> class ControlArray {
public:
    template <class... Args> T& add(int index, Args&&... args) {
        if (m_items.count(index))
            throw vb::RuntimeError(360, QStringLiteral("Object already loaded"));
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *item;
        m_items.emplace(index, std::move(item));
        for (const auto& binder : m_binders)
            binder(index, ref);
        return ref;
    }
    void remove(int index) { m_items.erase(index); }

    T& operator[](int index) const {
        const auto it = m_items.find(index);
        if (it == m_items.end())
            throw vb::RuntimeError(
                340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return *it->second;
    }
    bool exists(int index) const { return m_items.count(index) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    int LBound() const { return m_items.empty() ? 0 : m_items.begin()->first; }
    int UBound() const { return m_items.empty() ? -1 : m_items.rbegin()->first; }

    template <class F> void forEach(F f) const {
        for (const auto& [index, item] : m_items)
            f(index, *item);
    }

    template <class C, class... A, class F>
    void bind(std::function<void(A...)> C::*event, F handler) {
        auto binder = [event, handler](int index, T& item) {
            item.*event = [handler, index](A... args) { handler(index, args...); };
        };
        for (const auto& [index, item] : m_items)
            binder(index, *item);
        m_binders.push_back(binder);
    }

private:
    std::map<int, std::unique_ptr<T>> m_items;
    std::vector<std::function<void(int, T&)>> m_binders;
};

} // namespace forms
