// Random and broken settings files: reading must never crash, hang or read out of bounds (the
// ASan/UBSan build runs these too), and whatever was read must survive a save and a reload.

#include "settings/Cloptions.h"
#include "settings/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// Each test stops early when its share of time is used up, so a slow machine stays bounded.
constexpr auto kTimeBudget = std::chrono::seconds(3);

// The settings as plain values, so two loads can be compared with one equality test. Items keeps
// the order of the list, so a changed order counts as a difference too.
struct TSnapshot {
    std::vector<std::int64_t> Fields;
    std::vector<std::pair<std::string, std::string>> Items;
    friend bool operator==(const TSnapshot&, const TSnapshot&) = default;
};

TSnapshot Snapshot(const TOptions& o)
{
    TSnapshot s;
    // Bools, colours and integers are all widened to 64 bits to fit one vector. A setting left out
    // of this list could change in a save without any test here seeing it.
    s.Fields = {o.Cols, o.Rows, o.Left, o.Top, o.Width, o.Height, o.RefreshInterval, o.ShowToolBar,
                o.ShowStatusBar, o.ShowMenu, o.ShowTitle, o.ShowInTaskBar, o.StayOnTop, o.ShowInSystemTray,
                o.Sizeble, o.MouseInvert, o.HintsEnabled, o.HintsInterval, o.ColorVDesktopHint,
                o.ColorVWindowHint, o.SimpleDraw, o.VDesktopBackground, o.VWindowBackground, o.VWindowRectangle,
                o.NonActiveVDesktopRectagle, o.ActiveVDesktopRectagle, o.Predefined, o.KindPredefined,
                o.AutoHideEnabled, o.Bound, o.HideDelay, o.VisibleWhenHide};
    for (const TUnmovabeWindowsListItem* item : *o.UnmovableWindows)
        s.Items.emplace_back(item->Title, item->Class);
    return s;
}

// A settings file as Save writes it, with a few items, to mutate and cut.
std::string SampleFile(const TempDir& dir)
{
    const std::string path = dir.File("sample.ini");
    TOptions o(path);
    // The two items carry outer blanks, quotes and an empty title, so the sample holds quoted and
    // empty values for the edits and cuts to damage.
    o.UnmovableWindows->Add(new TUnmovabeWindowsListItem(" spaced ", "\"quoted\""));
    o.UnmovableWindows->Add(new TUnmovabeWindowsListItem("", "class"));
    o.Save();
    return ReadBytes(path);
}

class IniFuzzTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    // Reads the bytes through every operation of the reader, then loads them as settings and
    // checks that the settings read come back unchanged after Save and a second Load. With
    // roundTrip false only the reading is exercised (no file is written).
    void Check(const std::string& bytes, bool roundTrip = true)
    {
        WriteBytes(path, bytes);
        const TIniFile ini(path);
        // The names are those the settings use, plus the empty one. The garbage may also hold
        // sections with other names; those are not queried here.
        for (const char* section : {"Interface", "Hints", "Position", "Colors", "AutoHide", "UnmovableWindows", ""}) {
            for (const std::string& key : ini.ReadSection(section)) {
                const std::string value = ini.ReadString(section, key, "");
                // Holds for each listed key, even a repeated one, for which the read returns the
                // first occurrence.
                ASSERT_LE(value.size(), TIniFile::kMaxValueLength);
                (void)ini.ReadInteger(section, key, 0);
            }
        }

        TOptions first(path);
        if (!roundTrip)
            return;
        // Taken before Save, so the comparison below is with what the damaged file gave and not
        // with anything Save may have changed.
        const TSnapshot read = Snapshot(first);
        ASSERT_NO_THROW(first.Save());
        // The first save may rewrite a damaged file freely, but its output must be stable: loading
        // and saving again has to give the same bytes.
        const std::string saved = ReadBytes(path);
        TOptions second(path);
        ASSERT_EQ(Snapshot(second), read) << "settings changed by a save and a reload";
        ASSERT_NO_THROW(second.Save());
        ASSERT_EQ(ReadBytes(path), saved) << "a second save changed the file";
    }

    // Looked at between rounds only, so a round that has begun runs to its end.
    bool OutOfTime() const { return Clock::now() - start > kTimeBudget; }

    TempDir dir;
    std::string path = dir.File("fuzz.ini");
    // The fixed seed makes a failing round repeat on the same library; its number is in the trace.
    std::mt19937 random{20240517};
    // The fixture is built anew for each test, so each has the full time budget.
    Clock::time_point start = Clock::now();
};

TEST_F(IniFuzzTest, RandomBytes)
{
    // Bytes weighted towards the ones the format gives meaning to.
    using namespace std::string_literals;
    // The s suffix keeps the zero byte at the end; a plain literal would stop before it. These
    // eleven characters are picked for about a third of the bytes, the rest are uniform.
    const std::string special = "[]=;\"' \t\r\n\0"s;
    for (int round = 0; round < 300 && !OutOfTime(); ++round) {
        std::string bytes(std::uniform_int_distribution<int>(0, 4096)(random), '\0');
        for (char& c : bytes)
            c = random() % 3 == 0 ? special[random() % special.size()]
                                  : static_cast<char>(random() % 256);
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round also saves and reloads, which costs more than reading.
        Check(bytes, round % 4 == 0);
        // A failed ASSERT inside Check returns only from Check, so the loop has to stop itself.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(IniFuzzTest, MutatedSettingsFiles)
{
    const std::string sample = SampleFile(dir);
    // Whole headers are among the pieces, so an insertion can move the following keys into another
    // section. The zero byte is built by length because a literal would give an empty string.
    const std::string inserts[] = {"\r", "\n", std::string(1, '\0'), "[", "]", "=", "\"", "'", ";", " ",
                                   "[UnmovableWindows]\n", "[interface]\r\ncols=0x7\r\n", "\xFF"};
    for (int round = 0; round < 300 && !OutOfTime(); ++round) {
        std::string bytes = sample;
        const int edits = std::uniform_int_distribution<int>(1, 12)(random);
        // Erasing can empty the text, and the remainder by its size below would then divide by
        // zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] = static_cast<char>(random() % 256); break;
            // Removes 0 to 15 bytes; erase stops at the end of the string when fewer are left.
            case 1: bytes.erase(at, random() % 16); break;
            default: bytes.insert(at, inserts[random() % std::size(inserts)]); break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        Check(bytes, round % 2 == 0);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(IniFuzzTest, TruncatedSettingsFiles)
{
    const std::string sample = SampleFile(dir);
    // The cuts fall every 3 bytes, from the empty file up to nearly the whole sample, and every
    // tenth one (0, 30, 60 and so on) is saved and reloaded as well.
    for (std::size_t length = 0; length <= sample.size() && !OutOfTime(); length += 3) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        Check(sample.substr(0, length), length % 30 == 0);
        if (HasFatalFailure())
            return;
    }
}

struct ExtremeCase {
    const char* name;
    // A function and not a string, so that the megabytes are built only when the case runs.
    // Lambdas without captures convert to this pointer type.
    std::string (*bytes)();
    bool roundTrip;
};

void PrintTo(const ExtremeCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr std::size_t kMegabyte = 1024 * 1024;

class IniExtremeFileTest : public IniFuzzTest, public testing::WithParamInterface<ExtremeCase> {};

TEST_P(IniExtremeFileTest, ReadsAndSurvivesASave)
{
    Check(GetParam().bytes(), GetParam().roundTrip);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniExtremeFileTest,
    testing::Values(
        ExtremeCase{"TenMegabytesOfOneLine", [] { return std::string(10 * kMegabyte, 'a'); }, false},
        ExtremeCase{"TenMegabyteValue",
                    [] { return "[Interface]\r\nCols=" + std::string(10 * kMegabyte, '7'); }, true},
        ExtremeCase{"TenMegabyteSectionHeader", [] { return "[" + std::string(10 * kMegabyte, 'a'); }, false},
        ExtremeCase{"MegabyteTitleAndClass",
                    [] {
                        const std::string big(kMegabyte, 'b');
                        return "[UnmovableWindows]\r\nItem1Title=" + big + "\r\nItem1Class=\"" + big + "\"";
                    },
                    true},
        ExtremeCase{"MegabyteKeyName",
                    [] { return "[UnmovableWindows]\r\n" + std::string(kMegabyte, 'k') + "=x\r\n"; }, true},
        ExtremeCase{"NulBytesOnly", [] { return std::string(kMegabyte, '\0'); }, true},
        ExtremeCase{"NulBytesInAValue",
                    [] { return "[Interface]\r\nCols=1" + std::string(kMegabyte, '\0') + "\r\nRows=5\r\n"; }, true},
        ExtremeCase{"LoneCarriageReturnsOnly", [] { return std::string(kMegabyte / 4, '\r'); }, true},
        ExtremeCase{"LoneCarriageReturnsBetweenLines",
                    [] {
                        std::string bytes;
                        // Every third line is a header of the same section, giving 6667 headers
                        // and 13333 keys in one section spread over many places.
                        for (int i = 0; i < 20000; ++i)
                            bytes += (i % 3 == 0) ? "[UnmovableWindows]\r" : "k=v\r";
                        return bytes;
                    },
                    true}),
    [](const testing::TestParamInfo<ExtremeCase>& info) { return std::string(info.param.name); });

TEST_F(IniFuzzTest, ManyKeysInTheListSection)
{
    // 200,000 keys: every one is listed, and reading stays fast.
    std::string bytes = "[UnmovableWindows]\r\n";
    // Only 50 different names occur, k0 to k49, but each line has its own value.
    for (int i = 0; i < 200000; ++i)
        bytes += "k" + std::to_string(i % 50) + "=" + std::to_string(i) + "\r\n";
    WriteBytes(path, bytes);
    const TOptions options(path);
    EXPECT_EQ(TIniFile(path).ReadSection("UnmovableWindows").size(), 200000u);
    EXPECT_EQ(options.UnmovableWindows->Count(), 100000u);
    // Names repeat, and a name is read by its first occurrence.
    EXPECT_EQ(options.UnmovableWindows->begin().operator*()->Title, "0");
    // The last two keys are k48 and k49. Values are looked up by name, so the last class is "49"
    // from the first k49 line, not "199999".
    EXPECT_EQ((*std::prev(options.UnmovableWindows->end()))->Class, "49");
}

}  // namespace
