/*
 * Checks fonts, labels, tab controls, scroll bars and frames against the sizes, names and values
 * they were designed with. Controls take positions and sizes in twips, 15 to a pixel here, while
 * Qt's own accessors such as geometry() answer in pixels, so many expectations compare the two.
 * Designed font names are likewise kept for reading back while a substitute font does the drawing.
 * Most tests use the fixture's form; the font mapping test needs none.
 */
#include "platform/forms/Colors.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"
#include "tests/platform/forms/FormsFixture.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

namespace {

using kvtest::FormFixture;

TEST(Fonts, DesignedNamesMapToInstalledMetricCompatibleFonts) {
    const struct {
        const char* designed;
        const char* installed;
    } cases[] = {{"MS Sans Serif", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Small Fonts", "Liberation Sans"}};
    for (const auto& c : cases) {
        const QFont font = forms::designedFont(QString::fromLatin1(c.designed), 9.75, true);
        // QFontInfo tells which font was really matched, so this fails where the Liberation fonts
        // are not installed. The lower-case "arial" case shows that the name's case does not
        // matter.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.installed)) << c.designed;
        EXPECT_TRUE(font.bold());
    }
}

// Heads set in the small face fit the columns they were designed for: no word is wider than
// its label, and the lines it wraps into fit its height.
TEST_F(FormFixture, SmallFontsHeadsFitTheirDesignedColumns) {
    const struct {
        const char* caption;
        // At 15 twips a pixel, " Needed " has 540 by 390 twips, or 36 by 26 pixels, before any
        // margins.
        int width, height; // twips
    } heads[] = {{" Requirement area ", 1110, 390},
                 {" Needed ", 540, 390},
                 {" Completed ", 630, 390},
                 {" Still left ", 510, 390}};
    for (const auto& h : heads) {
        forms::Label head(&form, 60, 225, h.width, h.height, QString::fromLatin1(h.caption));
        head.setDesignedFont(QStringLiteral("Small Fonts"), 6.75);
        EXPECT_EQ(head.FontName(), QStringLiteral("Small Fonts"));
        const QFontMetrics metrics(head.font());
        const QRect inside = head.contentsRect();
        // Word wrap cannot break inside a word, so each must fit by itself. Empty parts are
        // skipped because the captions are padded with blanks.
        for (const QString& word :
             QString::fromLatin1(h.caption).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_LE(metrics.horizontalAdvance(word), inside.width()) << h.caption;
        const QRect wrapped = metrics.boundingRect(inside, Qt::TextWordWrap, head.text());
        EXPECT_LE(wrapped.width(), inside.width()) << h.caption;
        EXPECT_LE(wrapped.height(), inside.height()) << h.caption;
    }
}

TEST_F(FormFixture, ControlsStandAtTheirDesignedTwipsAndKeepTheirFontNames) {
    forms::Label lbl(&form, 120, 240, 2055, 525, QStringLiteral("  General Information"));
    // 120, 240, 2055 and 525 twips divided by 15 give 8, 16, 137 and 35 pixels.
    EXPECT_EQ(lbl.geometry(), QRect(8, 16, 137, 35));
    EXPECT_EQ(lbl.Left(), 120);
    EXPECT_EQ(lbl.Height(), 525);
    lbl.setTop(15);
    EXPECT_EQ(lbl.y(), 1);
    lbl.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75);
    EXPECT_EQ(lbl.FontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(lbl.FontSize(), 9.75);
}

TEST_F(FormFixture, LabelShowsItsCaptionWithoutAccessMarksAndClicks) {
    forms::Label lbl(&form, 120, 240, 2055, 525, QStringLiteral("&Notes && more"));
    lbl.show();
    // The drawn text drops a single & and turns && into one, while Caption() returns the string as
    // it was set.
    EXPECT_EQ(lbl.text(), QStringLiteral("Notes & more"));
    EXPECT_EQ(lbl.Caption(), QStringLiteral("&Notes && more"));
    int clicks = 0, doubleClicks = 0;
    QList<QPoint> moves;
    lbl.onClick = [&] { ++clicks; };
    lbl.onDblClick = [&] { ++doubleClicks; };
    lbl.onMouseMove = [&](int, int, int x, int y) { moves << QPoint(x, y); };
    QTest::mouseClick(&lbl, Qt::LeftButton, {}, QPoint(10, 10));
    // Sent straight to the label: QTest moves the real pointer, which may already be there.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 2), lbl.mapToGlobal(QPointF(4, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&lbl, &move);
    EXPECT_EQ(clicks, 1);
    // back() on an empty list is undefined, so the test must stop here if no move arrived.
    ASSERT_FALSE(moves.isEmpty());
    // Handlers get twips: pixel (4, 2) times 15 is (60, 30). Only the last move is compared, since
    // the click before it may have caused others.
    EXPECT_EQ(moves.back(), QPoint(60, 30));
    QTest::mouseDClick(&lbl, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(FormFixture, VisibleAndEnabledAreTheControlsOwnSettings) {
    forms::TabControl tab(&form, 60, 60, 6000, 3000,
                          {QStringLiteral("Schedule"), QStringLiteral("Instructor")});
    forms::TextBox onSecond(tab.page(1), 240, 600, 2000, 300);
    tab.show();
    EXPECT_FALSE(onSecond.isVisible());
    // The box is on a page that is not current, so Qt's isVisible() is false, but Visible()
    // reports only the control's own setting. Enabled() differs from isEnabled() in the same way
    // when the tab control is disabled.
    EXPECT_TRUE(onSecond.Visible());
    onSecond.setVisible(false);
    EXPECT_FALSE(onSecond.Visible());

    tab.setEnabled(false);
    EXPECT_FALSE(onSecond.isEnabled());
    EXPECT_TRUE(onSecond.Enabled());
    EXPECT_THROW(onSecond.SetFocus(), vb::RuntimeError); // not Visible
}

TEST_F(FormFixture, TabControlPlacesTabsControlsFromItsOwnCornerAndClicks) {
    forms::TabControl tab(
        &form, 60, 60, 6000, 3000,
        {QStringLiteral("Schedule"), QStringLiteral("Instructor"), QStringLiteral("Project")});
    forms::TextBox tbx(tab.page(2), 240, 600, 2000, 300);
    tab.show();
    // 240 and 600 twips are 16 and 40 pixels, measured from the tab control's corner and not from
    // the page's, which starts below the tabs.
    EXPECT_EQ(tbx.mapTo(&tab, QPoint(0, 0)), QPoint(16, 40));

    QList<int> previous;
    tab.onClick = [&](int previousTab) { previous << previousTab; };
    tab.setTab(2);
    EXPECT_TRUE(tbx.isVisible());
    tab.setTab(2);
    QTest::mouseClick(tab.tabBar(), Qt::LeftButton, {}, tab.tabBar()->tabRect(1).center());
    EXPECT_EQ(tab.Tab(), 1);
    EXPECT_FALSE(tbx.isVisible());
    // Click passes the tab being left: 0 on going to 2, nothing when 2 is set again, then 2 when
    // the mouse picks tab 1.
    EXPECT_EQ(previous, QList<int>({0, 2}));
    EXPECT_THROW(tab.setTab(3), vb::RuntimeError);
}

TEST_F(FormFixture, ScrollBarWithMinAboveMaxRunsTheDesignedWay) {
    forms::ScrollBar scrl(&form, 120, 120, 255, 1200, Qt::Vertical);
    scrl.show();
    scrl.setMin(60);
    scrl.setMax(10);
    scrl.setSmallChange(10);
    scrl.setLargeChange(10);
    QList<int> changes;
    // Attached after the limits are set, so changes made while setting up are not recorded.
    scrl.onChange = [&] { changes << scrl.Value(); };
    scrl.setValue(10);
    EXPECT_EQ(changes, QList<int>({10}));
    // The up arrow raises the value towards Min, the top end.
    scrl.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(scrl.Value(), 20);
    scrl.setValue(99);
    // 99 is clamped to the nearer limit, which is Min here because Min is the larger number.
    EXPECT_EQ(scrl.Value(), 60);
    // Qt's slider position runs opposite to Value: at Min, 60, the slider stands at Qt's own
    // minimum.
    EXPECT_EQ(scrl.sliderPosition(), scrl.minimum()); // shown at the top
    scrl.setMax(50);                                  // 60 still fits: no Change
    scrl.setMin(55);                                  // it does not any more
    // The range is now 55 down to 50, so 60 is pulled to 55 and that counts as a Change.
    EXPECT_EQ(scrl.Value(), 55);
    EXPECT_EQ(changes, QList<int>({10, 20, 60, 55}));
}

// A control shows its own designed font, whether it inherits it from its container or not, and
// keeps it when the container's font changes afterwards.
TEST_F(FormFixture, ControlsKeepTheirDesignedFontsWhateverTheirContainerShows) {
    forms::Frame frame(&form, 120, 120, 6000, 3000, QStringLiteral("Detail"));
    forms::Label inherits(&frame, 120, 300, 2000, 225, QStringLiteral("Due"));
    forms::ComboBox own(&frame, 120, 600, 2000, 315);
    own.setDesignedFont(QStringLiteral("Courier New"), 9.75);
    // Set after two of the children exist and before the third, so the cases cover a control made
    // earlier, one with its own font and one made later.
    frame.setDesignedFont(QStringLiteral("Times New Roman"), 12, true);
    forms::Label later(&frame, 120, 1000, 2000, 225, QStringLiteral("Remind"));
    frame.show();
    const struct {
        const QWidget* control;
        const char* family;
        double size;
        bool bold;
    } cases[] = {{&frame, "Liberation Serif", 12, true},
                 {&inherits, "Liberation Sans", 8.25, false},
                 {&own, "Liberation Mono", 9.75, false},
                 {own.lineEdit(), "Liberation Mono", 9.75, false},
                 {&later, "Liberation Sans", 8.25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(c.control->font().family(), QString::fromLatin1(c.family));
        EXPECT_DOUBLE_EQ(c.control->font().pointSizeF(), c.size);
        EXPECT_EQ(c.control->font().bold(), c.bold);
    }
    EXPECT_EQ(inherits.FontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(forms::designedFont(QStringLiteral("Courier New"), 9.75), own.font());
}

TEST_F(FormFixture, ActiveTitleBarFollowsTheDesktopsAccent) {
    const QPalette desktop = QApplication::palette();
    QPalette accent = desktop;
    accent.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 36, 106));
    QApplication::setPalette(accent);
    // The colour is looked up at the time of the call, so it must be read before the palette is
    // put back. The palette belongs to the whole application and would otherwise leak into later
    // tests.
    const QColor shown = forms::vbColor(forms::vbActiveTitleBar);
    QApplication::setPalette(desktop);
    EXPECT_EQ(shown, QColor(10, 36, 106));
}

} // namespace
