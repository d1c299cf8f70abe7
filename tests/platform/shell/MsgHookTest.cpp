/*
 * Checks how a message delivered to a window number reaches the MsgHook objects. A hook hears it
 * when its window matches and setMessage has switched that message on, and deliverMessage returns
 * whether it was heard. The handlers only count, and in the second test one of them destroys
 * another hook in mid-delivery.
 */
#include "platform/shell/MsgHook.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(MsgHook, OnlyHooksOfTheWindowThatInterceptTheMessageHearIt) {
    forms::MsgHook mine(QStringLiteral("mine"));
    mine.setHwndHook(5000);
    mine.setMessage(1793, true);
    forms::MsgHook other(QStringLiteral("other"));
    other.setHwndHook(6000);
    other.setMessage(1793, true);
    int heardMine = 0, heardOther = 0;
    QObject::connect(&mine, &forms::MsgHook::Message, [&] { ++heardMine; });
    QObject::connect(&other, &forms::MsgHook::Message, [&] { ++heardOther; });

    EXPECT_TRUE(win::deliverMessage(5000, 1793, 1, win::WM_LBUTTONUP));
    EXPECT_FALSE(win::deliverMessage(5000, 1794, 1, win::WM_LBUTTONUP));
    mine.setMessage(1793, false);
    EXPECT_FALSE(win::deliverMessage(5000, 1793, 1, win::WM_LBUTTONUP));
    EXPECT_FALSE(win::deliverMessage(0, 1793, 1, win::WM_LBUTTONUP));
    // Only the first delivery counted: 1794 was never switched on, and 1793 was switched off
    // before the third.
    EXPECT_EQ(heardMine, 1);
    EXPECT_EQ(heardOther, 0);
}

TEST(MsgHook, AHandlerMayDeleteHooksWhileTheMessageIsDelivered) {
    auto first = std::make_unique<forms::MsgHook>(QStringLiteral("first"));
    auto second = std::make_unique<forms::MsgHook>(QStringLiteral("second"));
    for (forms::MsgHook* h : {first.get(), second.get()}) {
        h->setHwndHook(7000);
        h->setMessage(1793, true);
    }
    int heard = 0;
    QObject::connect(first.get(), &forms::MsgHook::Message, [&] {
        ++heard;
        second.reset(); // the window unloads in its handler
    });
    QObject::connect(second.get(), &forms::MsgHook::Message, [&] { ++heard; });
    EXPECT_TRUE(win::deliverMessage(7000, 1793, 1, win::WM_RBUTTONDOWN));
    // One and not two: delivery has to skip the hook that the first handler destroyed, though both
    // matched when it began.
    EXPECT_EQ(heard, 1);
}

} // namespace
