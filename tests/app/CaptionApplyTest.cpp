/*
 * Checks which lines of a caption file change a form's texts. Load writes the lines to a file and
 * hands it to LoadCaptions of a fresh TFTest form, and the test then reads the properties back. A
 * key is Form.Component.Property, or Form.Property for the form itself, and a line whose key does
 * not fit is passed over. Tests that expect no change compare with the designed texts, such as
 * First for Label1.
 */
#include "TempDir.h"
#include "TestForm.h"

#include <gtest/gtest.h>

namespace {

class CaptionApply : public ::testing::Test {
protected:
    // Applies a caption file of these lines to the form.
    void Load(const std::u16string& lines) { form.LoadCaptions(dir.Write("f.properties", Utf16File(lines))); }

    TempDir dir;
    TFTest form;
};

TEST_F(CaptionApply, SetsStringPropertiesOfTheFormAndItsComponents)
{
    // Each component is addressed by the form's name and its own, without the names of the
    // controls it sits in. Item1 has no line here, so its new caption can only come from Action1.
    Load(u"FTest.Caption=Formulaire\r\n"
         u"FTest.Label2.Caption=Profond\r\n"
         u"FTest.Edit1.Text=tap\u00e9\r\n"
         u"FTest.Action1.Caption=Agir\r\n"
         u"FTest.Page1.Caption=Un\r\n"
         u"FTest.Label1.Hint=astuce\r\n");
    EXPECT_EQ(form.Caption(), QStringLiteral("Formulaire"));
    EXPECT_EQ(form.Label2->Caption(), QStringLiteral("Profond"));
    EXPECT_EQ(form.Edit1->Text(), QString::fromUtf8("tap\xC3\xA9"));
    EXPECT_EQ(form.Action1->Caption(), QStringLiteral("Agir"));
    EXPECT_EQ(form.Item1->Caption(), QStringLiteral("Agir")) << "a menu item follows its action";
    EXPECT_EQ(form.Page1->Caption(), QStringLiteral("Un"));
    EXPECT_EQ(form.Label1->Hint(), QStringLiteral("astuce"));
}

TEST_F(CaptionApply, FormsOwnNameInTheComponentPlaceMeansTheForm)
{
    Load(u"FTest.FTest.Caption=Same\n");
    EXPECT_EQ(form.Caption(), QStringLiteral("Same"));
}

TEST_F(CaptionApply, ComponentNameMatchesInAnyCaseButFormAndPropertyNamesDoNot)
{
    // The last line fails twice over: ftest is not the form's exact name, and no component bears
    // that name in any case.
    Load(u"FTest.lABEL1.Caption=any case\n"
         u"FTest.Label2.caption=wrong property case\n"
         u"ftest.Button1.Caption=wrong form case\n"
         u"FTest.ftest.Caption=form name in wrong case is no component\n");
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("any case"));
    EXPECT_EQ(form.Label2->Caption(), QStringLiteral("Deep"));
    EXPECT_EQ(form.Button1->Caption(), QStringLiteral("Press"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Test form"));
}

TEST_F(CaptionApply, NonStringPropertiesAndUnknownNamesChangeNothing)
{
    // A value unlike the default and unlike the 99 in the file, so both a write and a reset would
    // show.
    form.Label1->SetTag(7);
    const int width = form.Panel1->Width();
    // The lines try an integer, a boolean, an enumeration, two string properties of Qt itself,
    // unknown names and a dotted property.
    Load(u"FTest.Label1.Tag=99\n"
         u"FTest.Panel1.Width=5\n"
         u"FTest.Label1.Visible=0\n"
         u"FTest.Panel1.BevelOuter=bvNone\n"
         u"FTest.Label1.objectName=renamed\n"
         u"FTest.Label1.windowTitle=qt property\n"
         u"FTest.NoSuch.Caption=x\n"
         u"FTest.Label1.NoSuch=x\n"
         u"FTest.Label1.Font.Name=Arial\n");
    EXPECT_EQ(form.Label1->Tag(), 7);
    EXPECT_EQ(form.Panel1->Width(), width);
    EXPECT_TRUE(form.Label1->Visible());
    EXPECT_EQ(form.Panel1->BevelOuter(), bvRaised);
    EXPECT_EQ(form.Label1->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(form.Label1->windowTitle(), QString());
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("First"));
}

TEST_F(CaptionApply, OtherFormsLinesAreIgnoredAndTheLastLineWins)
{
    Load(u"FMain.Label1.Caption=for another form\n"
         u"FTest.Label1.Caption=one\n"
         u"FTest.Label1.Caption=two\n");
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("two"));
}

TEST_F(CaptionApply, ValueKeepsEverythingAfterTheFirstEquals)
{
    Load(u"FTest.Label1.Caption=a=b = c\n");
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("a=b = c"));
}

TEST_F(CaptionApply, FileOfOnlyThePrefixChangesNothing)
{
    // The file holds just the prefix that Utf16File puts before the text, so it yields no line at
    // all.
    Load(u"");
    EXPECT_EQ(form.Caption(), QStringLiteral("Test form"));
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("First"));
}

}  // namespace
