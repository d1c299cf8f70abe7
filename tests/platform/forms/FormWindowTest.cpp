/*
 * Checks how a form sizes, flags, loads, activates, resizes, unloads and answers the pointer, by
 * calling it as program code would and by sending it what the desktop or the user would send.
 * Sizes go in as twips at 15 to the pixel and are compared both as pixels of the inside and as
 * twips of the whole window. Event order is checked with frmLog, whose handlers append to a string
 * list owned by the test, so several windows can share one list and their events interleave in
 * true order. The tests clear that list between steps, and they process pending events before
 * reading it where the desktop's answer arrives later. Modal windows block inside Show, so their
 * checks are queued on a timer beforehand and run within the modal loop.
 */
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/forms/FormsFixture.h"

#include <functional>
#include <optional>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace {

using kvtest::MachineTest;

// Shared by the windows the tests make directly; frmLog spells out the same name in its
// constructor.
const QString WindowClass = QStringLiteral("KVWindowClass");

// The program's windows switch as the user would switch between them.
void activate(QWidget* window) {
    // A null window means no window of the program is active, which is how the tests imitate the
    // user leaving for another program.
    QApplication::setActiveWindow(window);
    // Activation can reach the forms through queued events, so they are handled here and a caller
    // may read the log as soon as this returns.
    QCoreApplication::processEvents();
}

// The caption and border take 6 pixels of the width and 25 of the height, and twips round to the
// nearest pixel. For 6345 by 775 twips that is 423 by 52 pixels outside (775 / 15 = 51.67), so 417
// by 27 inside. A window without a border loses nothing: 3915 by 615 gives 261 by 41.
TEST_F(MachineTest, InsideOfAFormIsTheDesignedSizeLessTheDesignedCaptionAndBorder) {
    const struct {
        int borderStyle;
        int width, height; // twips
        QSize inside;      // pixels
    } cases[] = {
        {forms::Form::vbSizable, 6345, 3705, {417, 222}},
        {forms::Form::vbSizable, 6345, 3365, {417, 199}},
        {forms::Form::vbFixedSingle, 6345, 775, {417, 27}},
        {forms::Form::vbFixedDouble, 3735, 4380, {243, 267}},
        {forms::Form::vbBSNone, 3915, 615, {261, 41}},
    };
    for (const auto& c : cases) {
        forms::Form form(QStringLiteral("frmSized"), WindowClass);
        form.setBorderStyle(c.borderStyle);
        form.Move(300, 450, c.width, c.height);
        EXPECT_EQ(form.size(), c.inside) << c.borderStyle << " " << c.height;
        form.show();
        QCoreApplication::processEvents();
        // The desktop draws a border of its own (or none); the inside stays as designed.
        EXPECT_EQ(form.size(), c.inside) << c.borderStyle << " " << c.height;
        // The outer size reads back in the exact twips asked for, not recomputed from pixels: 3365
        // twips becomes 224 pixels, which would come back as 3360.
        EXPECT_EQ(form.Width(), c.width);
        EXPECT_EQ(form.Height(), c.height);
        EXPECT_EQ(form.Left(), 300);
        EXPECT_EQ(form.Top(), 450);
    }
}

// A window designed by its inside: the client area beneath the menu bar takes the size, and
// the outer size adds the designed caption and border and the menu bar that shows.
TEST_F(MachineTest, ClientSizeIsTheInsideBeneathTheMenuBar) {
    // NoMenu has no menu at all, while AllHidden has one that is invisible; both must leave the
    // client area at the top of the window.
    enum Menus { NoMenu, Shown, AllHidden };
    const struct {
        int borderStyle;
        Menus menus;
        int width, height; // twips
        QSize client;      // pixels
        int outerWidth;    // twips
        int frameHeight;   // twips above and below the client area, the menu bar left out
    } cases[] = {
        {forms::Form::vbFixedSingle, Shown, 6345, 3015, {423, 201}, 6435, 375},
        {forms::Form::vbFixedSingle, AllHidden, 6345, 3015, {423, 201}, 6435, 375},
        {forms::Form::vbSizable, NoMenu, 7650, 4200, {510, 280}, 7740, 375},
        {forms::Form::vbFixedToolWindow, NoMenu, 3735, 4380, {249, 292}, 3825, 375},
        {forms::Form::vbBSNone, NoMenu, 3915, 615, {261, 41}, 3915, 0},
    };
    for (const auto& c : cases) {
        // The menu case is 0 to 2, so the last digit of the trace tells it and the digits before
        // it tell the border style.
        SCOPED_TRACE(c.borderStyle * 10 + c.menus);
        forms::Form form(QStringLiteral("frmSized"), WindowClass);
        form.setBorderStyle(c.borderStyle);
        // The client area is asked for before a menu exists, so the rows with a menu also check
        // that an area already in use moves down beneath a bar added later.
        form.ClientArea();
        std::optional<forms::Menu> menu;
        // Declared after the form, the optional menu is destroyed before the form it belongs to.
        if (c.menus != NoMenu)
            menu.emplace(&form, QStringLiteral("&File"));
        if (c.menus == AllHidden)
            menu->setVisible(false);
        form.setClientSize(c.width, c.height);
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.ClientArea()->size(), c.client);
        EXPECT_EQ(form.Width(), c.outerWidth);
        // The height of the bar depends on the desktop's style and font, so it is measured from
        // where the client area starts instead of being written into the table. A hidden menu
        // counts as no bar.
        const int bar = c.menus == Shown ? forms::pixelsToTwips(form.ClientArea()->y()) : 0;
        if (c.menus == Shown)
            EXPECT_GT(bar, 0);
        else
            EXPECT_EQ(form.ClientArea()->y(), 0);
        // For the first row this is 3015 + 375 + the bar. The 375 twips are the 25 pixels of
        // caption and border, just as the outer width adds 90 twips, or 6 pixels: 6345 + 90 =
        // 6435.
        EXPECT_EQ(form.Height(), c.height + c.frameHeight + bar);
    }
}

TEST_F(MachineTest, FormSizedByTheUserReadsBackItsNewOuterSize) {
    forms::Form form(QStringLiteral("frmSized"), WindowClass);
    form.Move(0, 0, 6345, 3015);
    form.show();
    QCoreApplication::processEvents();
    form.resize(500, 300); // as the desktop does when the user drags the border
    // The new inside plus the designed frame gives the outer size: 500 + 6 = 506 pixels wide and
    // 300 + 25 = 325 high, at 15 twips each.
    EXPECT_EQ(form.Width(), 506 * 15);
    EXPECT_EQ(form.Height(), 325 * 15);
    // Setting one dimension from code must leave the other as the user made it: the width stays at
    // 506 pixels while the height becomes 52 - 25 = 27 pixels inside.
    form.setHeight(775);
    EXPECT_EQ(form.Height(), 775);
    EXPECT_EQ(form.Width(), 506 * 15);
    EXPECT_EQ(form.size(), QSize(500, 27));
}

TEST_F(MachineTest, FormWithoutABorderHasNoCaptionOrBorderInside) {
    forms::Form form(QStringLiteral("frmProgress"), WindowClass);
    form.setBorderStyle(forms::Form::vbBSNone);
    form.setShowInTaskbar(false);
    form.Move(0, 0, 3915, 615);
    EXPECT_EQ(form.size(), QSize(261, 41));
    EXPECT_EQ(form.Width(), 3915);
    // The flags are compared whole, so an extra title or button hint would fail here. Staying out
    // of the task bar is what makes the window a tool window.
    EXPECT_EQ(form.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
}

TEST_F(MachineTest, BorderStyleAndButtonsMakeTheWindowFlags) {
    constexpr Qt::WindowFlags Min = Qt::WindowMinimizeButtonHint;
    constexpr Qt::WindowFlags Max = Qt::WindowMaximizeButtonHint;
    constexpr Qt::WindowFlags Close = Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    constexpr Qt::WindowFlags Title = Qt::WindowTitleHint;
    constexpr Qt::WindowFlags None = Qt::FramelessWindowHint;
    // Both masks are needed: shown must be present in full and absent must be missing in full. The
    // border style can overrule a property, as in the second row, where a fixed single border
    // drops the maximise button though maxButton is true, and in the fourth, where a fixed double
    // border drops both size buttons.
    const struct {
        int borderStyle;
        bool controlBox, minButton, maxButton, taskbar;
        Qt::WindowFlags shown, absent;
        bool fixedSize;
    } cases[] = {
        {forms::Form::vbSizable, true, true, true, true, Title | Close | Min | Max, None, false},
        {forms::Form::vbFixedSingle, true, true, true, true, Title | Close | Min, Max | None, true},
        {forms::Form::vbFixedSingle, true, false, false, true, Title | Close, Min | Max, true},
        {forms::Form::vbFixedDouble, true, true, true, true, Title | Close, Min | Max, true},
        {forms::Form::vbSizable, false, true, true, true, Title, Close | Min | Max, false},
        {forms::Form::vbBSNone, true, true, true, false, None, Title | Close | Min | Max, false},
        {forms::Form::vbFixedToolWindow, false, true, true, false, Title, Close | Min | Max, true},
        // A tool window never stands in the task bar.
        {forms::Form::vbFixedToolWindow, true, true, true, true, Title | Close, Min | Max, true},
    };
    for (const auto& c : cases) {
        forms::Form form(QStringLiteral("frmFlags"), WindowClass);
        form.Move(0, 0, 4500, 3000);
        // The style is changed after the size is set, so the checks of Width and Height below also
        // prove that another border keeps the outer size and refits the inside.
        form.setBorderStyle(c.borderStyle);
        form.setControlBox(c.controlBox);
        form.setMinButton(c.minButton);
        form.setMaxButton(c.maxButton);
        form.setShowInTaskbar(c.taskbar);
        form.show();
        const Qt::WindowFlags flags = form.windowFlags();
        // The row number comes from the address of the element, which works only while the loop
        // takes its rows by reference.
        const int row = int(&c - cases);
        EXPECT_EQ(flags & c.shown, c.shown) << row;
        EXPECT_EQ(flags & c.absent, Qt::WindowFlags()) << row;
        const bool tool = !c.taskbar || c.borderStyle == forms::Form::vbFixedToolWindow;
        // The type is masked out and compared as a whole because Qt::Tool contains the bit of
        // Qt::Window, so testing that bit alone could not tell them apart.
        EXPECT_EQ(flags & Qt::WindowType_Mask, tool ? Qt::Tool : Qt::Window) << row;
        EXPECT_EQ(form.minimumSize() == form.maximumSize(), c.fixedSize) << row;
        EXPECT_TRUE(form.isVisible()) << row;
        EXPECT_EQ(form.Width(), 4500) << row;
        EXPECT_EQ(form.Height(), 3000) << row;
        if (c.fixedSize) {
            // The code still sizes a fixed window.
            form.setHeight(775);
            EXPECT_EQ(form.Height(), 775) << row;
            // A fixed window has equal minimum and maximum sizes. Code that sizes it must move
            // both limits along, or Qt would clamp the new size to the old one.
            EXPECT_EQ(form.maximumSize(), form.size()) << row;
        }
    }
    forms::Form form(QStringLiteral("frmFlags"), WindowClass);
    // A refused style must raise error 380 and leave the property alone, so after three refusals
    // the form still has the sizable border it was made with.
    for (int invalid : {-1, 5, 6}) {
        try {
            form.setBorderStyle(invalid);
            ADD_FAILURE() << invalid;
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    EXPECT_EQ(form.BorderStyle(), forms::Form::vbSizable);
}

// The user cannot size a fixed window, and what the desktop does to it anyway is undone; a
// sizable window follows the desktop.
TEST_F(MachineTest, FixedBorderKeepsItsSizeWhenTheDesktopResizesOrMaximisesIt) {
    // The sizable style runs through the same steps as a contrast, proving that the desktop's
    // requests do arrive and that it is the fixed border that undoes them.
    for (int style : {forms::Form::vbFixedSingle, forms::Form::vbFixedDouble,
                      forms::Form::vbFixedToolWindow, forms::Form::vbSizable}) {
        forms::Form form(QStringLiteral("frmFixed"), WindowClass);
        form.setBorderStyle(style);
        form.Move(0, 0, 6345, 3705);
        form.show();
        QCoreApplication::processEvents();
        const QSize designed = form.size();
        const bool fixed = style != forms::Form::vbSizable;
        // The native window is resized directly, since a resize of the widget would already be
        // held by its size limits. The handle exists only once the form has been shown.
        form.windowHandle()->resize(700, 500); // the desktop's own resize
        QCoreApplication::processEvents();
        EXPECT_EQ(form.size(), fixed ? designed : QSize(700, 500)) << style;
        // The sizable form reads the desktop's 500 pixels plus 25 of frame, 525 * 15 twips; a
        // fixed one must still report its designed 3705.
        EXPECT_EQ(form.Height(), fixed ? 3705 : 525 * 15) << style;
        form.windowHandle()->setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.WindowState(), fixed ? forms::Form::vbNormal : forms::Form::vbMaximized)
            << style;
        if (fixed) {
            EXPECT_EQ(form.size(), designed) << style;
        }
    }
}

TEST_F(MachineTest, BackColorFillsTheWindowBehindItsControls) {
    forms::Form form(QStringLiteral("frmBack"), WindowClass);
    EXPECT_EQ(form.BackColor(), forms::vbButtonFace);
    form.Move(0, 0, 3000, 2000);
    // The colour value holds blue in its high byte and red in its low one, the reverse of the
    // usual web order, so 0x00800000 is drawn as red 0, green 0, blue 0x80.
    form.setBackColor(0x00800000L); // dark blue
    EXPECT_EQ(form.BackColor(), 0x00800000L);
    form.show();
    EXPECT_EQ(form.grab().toImage().pixelColor(10, 10), QColor(0, 0, 0x80));
    // Beneath menus the client area lets the window's colour through.
    form.ClientArea();
    EXPECT_EQ(form.grab().toImage().pixelColor(10, 10), QColor(0, 0, 0x80));
}

// A window recording its form events in order.
struct frmLog : forms::Form {
    // The log is kept by reference and must outlive the window, so tests declare it first.
    explicit frmLog(const QString& name, QStringList& log)
        : Form(name, QStringLiteral("KVWindowClass")) {
        Move(0, 0, 4500, 3000);
        // Makes a handler for one event name. The name is captured as a pointer, which is enough
        // because the callers pass string literals.
        auto note = [this, &log](const char* event) {
            return [this, &log, event] { log << Name() + QLatin1Char('.') + event; };
        };
        onLoad = note("Load");
        onActivate = note("Activate");
        onDeactivate = note("Deactivate");
        onAppActivate = note("AppActivate");
        onAppDeactivate = note("AppDeactivate");
        onGotFocus = note("GotFocus");
        onResize = note("Resize");
        // The event is logged before the answer is given, so a refused unload still leaves its
        // trace. The answer is read from the field at that moment, so a test can change its mind
        // between two attempts.
        onQueryUnload = [this, &log](int& cancel, int unloadMode) {
            log << Name() + QStringLiteral(".QueryUnload ") + QString::number(unloadMode);
            cancel = cancelQueryUnload;
        };
        onUnload = [this, &log](int& cancel) {
            log << Name() + QStringLiteral(".Unload");
            cancel = cancelUnload;
        };
    }
    // Nonzero in either field refuses the unload at that step.
    int cancelQueryUnload = 0;
    int cancelUnload = 0;
};

TEST_F(MachineTest, FormLoadsWhenFirstShownAndAgainAfterUnload) {
    QStringList log;
    frmLog a(QStringLiteral("a"), log);
    EXPECT_TRUE(log.isEmpty()) << "nothing runs while the window is made";
    a.Show();
    QCoreApplication::processEvents();
    // GotFocus comes to the form itself here because it has no control that could take the focus.
    EXPECT_EQ(log, QStringList({"a.Load", "a.Resize", "a.Activate", "a.GotFocus"}));

    log.clear();
    a.cancelUnload = 1;
    EXPECT_FALSE(a.Unload());
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(a.Loaded());
    EXPECT_FALSE(a.close()) << "the close box asks the same";
    // Two refused attempts are recorded, differing only in the reason: 1 for Unload called by
    // code, 0 for the window being closed as the user would.
    EXPECT_EQ(log, QStringList({"a.QueryUnload 1", "a.Unload", "a.QueryUnload 0", "a.Unload"}));

    log.clear();
    a.cancelUnload = 0;
    EXPECT_TRUE(a.Unload());
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.Loaded());
    EXPECT_EQ(log, QStringList({"a.QueryUnload 1", "a.Unload"}))
        << "an unloaded window is not deactivated";
    log.clear();
    EXPECT_TRUE(a.Unload()) << "a window not loaded goes without its handlers";
    EXPECT_TRUE(log.isEmpty());
    log.clear();
    a.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"a.Load", "a.Resize", "a.Activate", "a.GotFocus"}));

    // Loaded by code before it shows: showing does not load it again. Hidden, it stays
    // loaded, and unloading it runs its handlers.
    log.clear();
    frmLog b(QStringLiteral("b"), log);
    b.Load();
    // The second Load must do nothing, and neither must the show after it run the handler again;
    // the count below would otherwise exceed 1.
    b.Load();
    b.show();
    EXPECT_EQ(log.count(QStringLiteral("b.Load")), 1);
    b.Hide();
    log.clear();
    EXPECT_TRUE(b.Unload());
    EXPECT_EQ(log, QStringList({"b.QueryUnload 1", "b.Unload"}));
    log.clear();
    b.Hide();
    EXPECT_EQ(log, QStringList({"b.Load"})) << "hiding a window loads it";
    EXPECT_FALSE(b.isVisible());

    // A load handler that unloads its window keeps it off the screen, modal or not.
    frmLog c(QStringLiteral("c"), log);
    // This replaces the logging handler, so the window unloads itself in the middle of being
    // shown. The modal Show below must then return without entering its loop, since nothing would
    // be left to end it.
    c.onLoad = [&c] { c.Unload(); };
    c.Show();
    EXPECT_FALSE(c.isVisible());
    c.Show(forms::Form::vbModal);
    EXPECT_FALSE(c.isVisible());
}

// Each way a window is asked to go gives QueryUnload its reason; a cancel in either handler
// keeps the window as it was.
TEST_F(MachineTest, QueryUnloadTellsWhyAndEitherHandlerCanKeepTheWindow) {
    const struct {
        int mode; // -1: the desktop's close (the close box, Alt+F4)
        // A refusal by QueryUnload stops the sequence, so those rows expect no Unload in the log;
        // a refusal by Unload comes after both have run.
        int cancelQuery, cancelUnload;
        QStringList log;
    } cases[] = {
        {-1, 0, 0, {"a.QueryUnload 0", "a.Unload"}},
        {forms::Form::vbFormCode, 0, 0, {"a.QueryUnload 1", "a.Unload"}},
        {forms::Form::vbAppWindows, 0, 0, {"a.QueryUnload 2", "a.Unload"}},
        {forms::Form::vbAppTaskManager, 0, 0, {"a.QueryUnload 3", "a.Unload"}},
        {forms::Form::vbFormOwner, 0, 0, {"a.QueryUnload 5", "a.Unload"}},
        {-1, 1, 0, {"a.QueryUnload 0"}},
        {forms::Form::vbFormCode, 1, 0, {"a.QueryUnload 1"}},
        {forms::Form::vbFormCode, 0, 1, {"a.QueryUnload 1", "a.Unload"}},
    };
    for (const auto& c : cases) {
        const int row = int(&c - cases);
        QStringList log;
        frmLog a(QStringLiteral("a"), log);
        a.Show();
        QCoreApplication::processEvents();
        log.clear();
        a.cancelQueryUnload = c.cancelQuery;
        a.cancelUnload = c.cancelUnload;
        bool unloaded;
        if (c.mode < 0) {
            // Closing the native window takes the desktop's path and gives no answer about the
            // form, so the outcome is read from whether it is still visible.
            a.windowHandle()->close();
            QCoreApplication::processEvents();
            unloaded = !a.isVisible();
        } else {
            unloaded = a.Unload(c.mode);
        }
        const bool kept = c.cancelQuery || c.cancelUnload;
        EXPECT_EQ(log, c.log) << row;
        EXPECT_EQ(unloaded, !kept) << row;
        EXPECT_EQ(a.isVisible(), kept) << row;
        EXPECT_EQ(a.Loaded(), kept) << row;
    }
}

// The one modal loop: Show returns when the window hides or unloads, and meanwhile the other
// windows take no input.
TEST_F(MachineTest, ModalShowReturnsWhenTheWindowHidesOrUnloads) {
    QStringList log;
    frmLog main(QStringLiteral("main"), log);
    main.Show();
    const struct {
        const char* how;
        std::function<void(frmLog&)> end;
        bool loaded;
    } cases[] = {
        {"Hide", [](frmLog& w) { w.Hide(); }, true},
        {"Unload", [](frmLog& w) { EXPECT_TRUE(w.Unload()); }, false},
        {"close box", [](frmLog& w) { w.windowHandle()->close(); }, false},
        {"cancelled, then Unload",
         [](frmLog& w) {
             // A refused unload must not end the loop, so Show returns only after the second,
             // accepted one.
             w.cancelQueryUnload = 1;
             EXPECT_FALSE(w.Unload());
             EXPECT_TRUE(w.isVisible()) << "still in its loop";
             w.cancelQueryUnload = 0;
             EXPECT_TRUE(w.Unload());
         },
         false},
    };
    for (const auto& c : cases) {
        frmLog dialog(QStringLiteral("dialog"), log);
        bool modalMeanwhile = false;
        // Queued before Show because Show does not return until the dialog goes; the timer fires
        // inside the modal loop, where it checks the modality and then ends the dialog in the way
        // of this row.
        QTimer::singleShot(0, &dialog, [&] {
            modalMeanwhile = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
            c.end(dialog);
        });
        log.clear();
        dialog.Show(forms::Form::vbModal);
        EXPECT_TRUE(modalMeanwhile) << c.how;
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.Loaded(), c.loaded) << c.how;
        EXPECT_EQ(log.first(), QStringLiteral("dialog.Load")) << c.how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.how;
        // Shown again modeless, it is not modal.
        dialog.Show();
        EXPECT_EQ(dialog.windowModality(), Qt::NonModal) << c.how;
        try {
            dialog.Show(forms::Form::vbModal);
            ADD_FAILURE() << c.how;
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), 400) << c.how;
        }
        dialog.cancelQueryUnload = 0;
        dialog.Unload();
    }

    // A modal window shown from a modal window: each Show returns when its own window goes.
    frmLog outer(QStringLiteral("outer"), log);
    frmLog inner(QStringLiteral("inner"), log);
    QStringList order;
    // The outer loop runs this handler, which queues the end of the inner window and then blocks
    // in the inner loop. The outer window is unloaded only after the inner Show has returned, so
    // the recorded order shows that the inner window's end does not release the outer loop.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] { inner.Unload(); });
        inner.Show(forms::Form::vbModal);
        order << QStringLiteral("inner returned");
        EXPECT_TRUE(outer.isVisible());
        outer.Unload();
    });
    outer.Show(forms::Form::vbModal);
    order << QStringLiteral("outer returned");
    EXPECT_EQ(order, QStringList({"inner returned", "outer returned"}));
}

TEST_F(MachineTest, ActivateAndDeactivateFollowTheProgramsOwnWindows) {
    QStringList log;
    frmLog a(QStringLiteral("a"), log);
    frmLog b(QStringLiteral("b"), log);
    // With a button to take the focus, b never logs GotFocus for itself, whereas a, which has no
    // controls, does.
    forms::CommandButton ok(&b, 120, 120, 1215, 375, QStringLiteral("OK"));
    a.show();
    b.show();
    QCoreApplication::processEvents();
    activate(&a);
    log.clear();

    activate(&b);
    EXPECT_EQ(log, QStringList({"a.Deactivate", "b.Activate"})) << "b has a control to focus";
    log.clear();
    // Leaving the program and returning to the same window gives the App events only; Activate and
    // Deactivate are for switches between the program's own windows.
    activate(nullptr); // to another program and back
    activate(&b);
    EXPECT_EQ(log, QStringList({"b.AppDeactivate", "b.AppActivate"}));
    log.clear();
    activate(&a);
    EXPECT_EQ(log, QStringList({"b.Deactivate", "a.Activate", "a.GotFocus"}));
    log.clear();
    a.Hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"a.Deactivate"}));
    log.clear();
    activate(&b);
    // Window a was already deactivated when it was hidden, so activating b adds only its own
    // event, and it counts as a switch within the program, not as a return to it.
    EXPECT_EQ(log, QStringList({"b.Activate"}));
}

TEST_F(MachineTest, ResizeRunsWhenTheSizeOrStateOfTheShownWindowChanges) {
    QStringList log;
    frmLog a(QStringLiteral("a"), log);
    // Removing these handlers leaves the Load, Resize and unload events, so focus changes cannot
    // disturb the expected lists.
    a.onActivate = a.onDeactivate = a.onAppActivate = a.onAppDeactivate = a.onGotFocus = nullptr;
    a.setHeight(3705);
    a.setHeight(775);
    EXPECT_TRUE(log.isEmpty()) << "not while hidden";
    a.show();
    QCoreApplication::processEvents();
    // The two changes made while hidden are not replayed; showing the window gives a single
    // Resize.
    EXPECT_EQ(log, QStringList({"a.Load", "a.Resize"}));
    log.clear();
    // Only this first call changes the size, from 775 to 3705. The repeated height, the move and
    // the hide and show must add nothing, hence one Resize for all five steps.
    a.setHeight(3705);
    a.setHeight(3705);
    a.setLeft(600);
    a.hide();
    a.show();
    EXPECT_EQ(log, QStringList({"a.Resize"}));
    log.clear();
    a.setWindowState(forms::Form::vbMinimized);
    // Events are processed after each state so that minimising and restoring arrive as two changes
    // and log one Resize each.
    QCoreApplication::processEvents();
    a.setWindowState(forms::Form::vbNormal);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"a.Resize", "a.Resize"}));
}

// Moves are sent to the widget under the pointer as Qt would, since the real pointer may
// already stand where QTest would move it.
void moveOver(QWidget& widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent directly, the event is handled before this returns, so the caller needs no event loop.
    QApplication::sendEvent(&widget, &move);
}

TEST_F(MachineTest, FormMouseMoveIsOverTheWindowItselfInTwips) {
    forms::Form form(QStringLiteral("frmMouse"), WindowClass);
    form.Move(0, 0, 4500, 3000);
    // A plain container that passes the pointer on is part of the window's own surface.
    QWidget surface(&form);
    surface.setGeometry(10, 10, 100, 50);
    // Qt does not deliver moves with no button held to a widget without mouse tracking, so the
    // surface needs it to pass the move on to the form.
    surface.setMouseTracking(true);
    forms::Label label(&form, 1500, 1500, 1500, 600, QStringLiteral("Over me"));
    QList<QPoint> moves;
    form.onMouseMove = [&](int button, int shift, int x, int y) {
        EXPECT_EQ(button, 0);
        EXPECT_EQ(shift, 0);
        moves << QPoint(x, y);
    };
    form.show();
    moveOver(form, QPoint(20, 30));
    moveOver(label, QPoint(5, 5));
    moveOver(surface, QPoint(20, 30));
    // The label's move is missing because a control's surface is not the form's. The first point
    // is (20, 30) * 15; the container's is shifted by its own corner first, (10 + 20, 10 + 30) *
    // 15 = (450, 600).
    EXPECT_EQ(moves, QList<QPoint>({QPoint(300, 450), QPoint(450, 600)}));
}

TEST_F(MachineTest, FormMousePointerShowsOverTheWindowAndItsControls) {
    forms::Form form(QStringLiteral("frmPointer"), WindowClass);
    forms::Label label(&form, 120, 120, 1500, 300);
    // The icon is set up front but may show only under vbCustom; the hourglass and default rows
    // check that it does not override them.
    form.setMouseIcon(QCursor(Qt::CrossCursor));
    const struct {
        int pointer;
        Qt::CursorShape shape;
    } cases[] = {{forms::Form::vbHourglass, Qt::WaitCursor},
                 {forms::Form::vbCustom, Qt::CrossCursor},
                 {forms::Form::vbDefault, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        form.setMousePointer(c.pointer);
        EXPECT_EQ(form.MousePointer(), c.pointer);
        EXPECT_EQ(form.cursor().shape(), c.shape) << c.pointer;
        // The label sets no cursor of its own, so it takes the form's.
        EXPECT_EQ(label.cursor().shape(), c.shape) << c.pointer;
    }
    // A refused pointer value must leave the last accepted one, vbDefault from the final row, in
    // place.
    EXPECT_THROW(form.setMousePointer(5), vb::RuntimeError);
    EXPECT_EQ(form.MousePointer(), forms::Form::vbDefault);
}

} // namespace
