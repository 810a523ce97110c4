// A form's bounds from extreme values, as a settings file may hold them: nothing overflows (the
// sanitizer build ends the test at the first signed overflow), and every value lands in the
// range an X window can have.

#include "MainFormFixture.h"

#include "toolkit/Form.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr int kMin = -32768;
constexpr int kMax = 32767;

struct BoundsCase {
    const char* name;
    int left, top, width, height;
    QRect expected;  // the outer rectangle the form then has (a hidden form has no frame)
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(FormBounds, ExtremeValuesAreHeldToTheScreensRange)
{
    const BoundsCase& c = GetParam();
    TForm form(nullptr, QStringLiteral("FBounds"));
    form.SetBorderStyle(bsSizeable);
    form.SetBounds(c.left, c.top, c.width, c.height);
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), c.expected);
    // The setters one at a time take the same way.
    TForm single(nullptr, QStringLiteral("FSingle"));
    single.SetBorderStyle(bsSizeable);
    single.SetLeft(c.left);
    single.SetTop(c.top);
    single.SetWidth(c.width);
    single.SetHeight(c.height);
    EXPECT_EQ(QRect(single.Left(), single.Top(), single.Width(), single.Height()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormBounds,
    ::testing::Values(
        BoundsCase{"Ordinary", 10, 20, 300, 400, QRect(10, 20, 300, 400)},
        BoundsCase{"LeftMax", INT_MAX, 0, 100, 200, QRect(kMax, 0, 100, 200)},
        BoundsCase{"LeftMin", INT_MIN, 0, 100, 200, QRect(kMin, 0, 100, 200)},
        BoundsCase{"TopMax", 0, INT_MAX, 100, 200, QRect(0, kMax, 100, 200)},
        BoundsCase{"TopMin", 0, INT_MIN, 100, 200, QRect(0, kMin, 100, 200)},
        BoundsCase{"WidthMax", 0, 0, INT_MAX, 200, QRect(0, 0, kMax, 200)},
        BoundsCase{"WidthMin", 0, 0, INT_MIN, 200, QRect(0, 0, 1, 200)},
        BoundsCase{"WidthZero", 0, 0, 0, 200, QRect(0, 0, 1, 200)},
        BoundsCase{"HeightMax", 0, 0, 100, INT_MAX, QRect(0, 0, 100, kMax)},
        BoundsCase{"HeightMin", 0, 0, 100, INT_MIN, QRect(0, 0, 100, 1)},
        BoundsCase{"EverythingMax", INT_MAX, INT_MAX, INT_MAX, INT_MAX, QRect(kMax, kMax, kMax, kMax)},
        BoundsCase{"EverythingMin", INT_MIN, INT_MIN, INT_MIN, INT_MIN, QRect(kMin, kMin, 1, 1)},
        BoundsCase{"JustOutside", kMin - 1, kMax + 1, kMax + 1, -1, QRect(kMin, kMax, kMax, 1)},
        BoundsCase{"FarLeftAndWide", INT_MIN, INT_MAX, INT_MAX, INT_MIN, QRect(kMin, kMax, kMax, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormBoundsClamp, CoordinatesAndSizesOfEveryWidth)
{
    EXPECT_EQ(TForm::ClampCoordinate(INT64_MIN), kMin);
    EXPECT_EQ(TForm::ClampCoordinate(INT64_MAX), kMax);
    EXPECT_EQ(TForm::ClampCoordinate(-5), -5);
    EXPECT_EQ(TForm::ClampSize(INT64_MIN), 1);
    EXPECT_EQ(TForm::ClampSize(0), 1);
    EXPECT_EQ(TForm::ClampSize(640), 640);
    EXPECT_EQ(TForm::ClampSize(INT64_MAX), kMax);
}

// The main window built from settings with extreme bounds and an extreme strip, hidden at each
// edge: the window stays in the screen's coordinate range and comes back where it was.
struct MainCase {
    const char* name;
    std::int32_t value;
};

class MainFormExtremeSettings : public MainFormFixture, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainFormExtremeSettings, BuildHideAndRestoreStayInRange)
{
    const std::int32_t v = GetParam().value;
    Options->Predefined = false;
    Options->Left = v;
    Options->Top = v;
    Options->Width = v;
    Options->Height = v;
    Options->VisibleWhenHide = v;
    Create();
    const auto inRange = [] {
        return FMain->Left() >= kMin && FMain->Left() <= kMax && FMain->Top() >= kMin && FMain->Top() <= kMax &&
               FMain->Width() >= 1 && FMain->Width() <= kMax && FMain->Height() >= 1 && FMain->Height() <= kMax;
    };
    EXPECT_TRUE(inRange());
    const QRect before(FMain->Left(), FMain->Top(), FMain->Width(), FMain->Height());
    for (std::int8_t bound = 0; bound < 4; ++bound) {
        SCOPED_TRACE("bound " + std::to_string(bound));
        Options->Bound = bound;
        FMain->HideToBound();
        EXPECT_TRUE(inRange());
        FMain->RestoreFromHide();
        EXPECT_EQ(QRect(FMain->Left(), FMain->Top(), FMain->Width(), FMain->Height()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, MainFormExtremeSettings,
                         ::testing::Values(MainCase{"Max", INT_MAX}, MainCase{"Min", INT_MIN}, MainCase{"MinPlusOne", INT_MIN + 1},
                                           MainCase{"MinusOne", -1}, MainCase{"Zero", 0}, MainCase{"JustOutside", 32768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
