#include "Core/BinaryStream.h"
#include "Profiles/ProfileStore.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetLanguage.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Profiles/ProfileSubsetVolumes.h"
#include "Profiles/ProfileTestSupport.h"
#include "Support/SampleRecords.h"

#include <cmath>
#include <limits>

namespace {

Bytes DefaultSettingsPayload() {
    return ByteWriter()
        .U32(3)
        .U32(3)
        .U32(0)
        .U32(3)
        .U32(0)
        .U32(3)
        .U32(300)
        .U32(1)
        .I32(-1)
        .I32(-1)
        .I32(0)
        .I32(0)
        .I32(10000)
        .I32(2)
        .I32(100);
}

// The stored form of SampleMult(0), field by field.
Bytes SampleMultBytes() {
    ByteWriter w;
    w.F32(61.5f).U32(1000).U32(2).U32(3).U32(4);
    for (uint32_t i = 0; i < 8; ++i)
        w.U32(10 + i).U32(20 + i);
    w.I32(5).U16(0x1002).U32(6).U32(7).U32(180).I32(8).U32(9);
    for (int32_t v : {1, 2, 3, 4, 5, 126, 6, 7, 1})
        w.I32(v);
    return w;
}

class ProfileFile : public ProfileFolderTest {
protected:
    std::unique_ptr<PlayerProfile> LoadFrom(const Bytes& file, std::u16string_view name = u"Ann") {
        WriteFileBytes(PathOf(name), file);
        auto profile = LoadProfile(name);
        EXPECT_NE(profile, nullptr);
        return profile;
    }
};

TEST_F(ProfileFile, DefaultSubsetsWriteTheirExactPayloads) {
    struct Case {
        const char* code;
        SubsetCode value;
        Bytes payload;
    };
    const Case cases[] = {
        {"MULT", kSubsetMultiplication, ByteWriter().U32(1).U32(8).U32(1).U32(0)},
        {"ADDI", kSubsetAddition, ByteWriter().U32(1).U32(1).U32(0)},
        {"STNS", kSubsetSettings, DefaultSettingsPayload()},
    };
    for (const Case& c : cases) {
        PlayerProfile profile(u"Ann");
        ASSERT_NE(profile.GetSubset(c.value), nullptr) << c.code;
        EXPECT_EQ(SavedBytes(profile), Bytes(ByteWriter().Header().Record(c.code, c.payload))) << c.code;
    }
}

TEST_F(ProfileFile, SessionRecordsAreStoredFieldByFieldNewestFirst) {
    PlayerProfile profile(u"Ann");
    ProfileSubsetMultiplication* mult = profile.Multiplication();
    GameSessionStatsMult older = SampleMult(0);
    older.playTime = 1.0f;
    ASSERT_TRUE(mult->InsertSession(older));
    ASSERT_TRUE(mult->InsertSession(SampleMult(0)));
    ASSERT_TRUE(profile.Addition()->AddSession(SampleAdd(0)));

    ByteWriter addPayload;
    addPayload.U32(1).U32(1).U32(1).F32(300.0f).U32(400).U32(11).U32(2).U32(30).U32(300).U32(4);
    for (int32_t v : {9, 8, 7, 6, 5, 4, 3, 2, 0})
        addPayload.I32(v);
    Bytes olderBytes = SampleMultBytes();
    const Bytes playTimeOne = ByteWriter().F32(1.0f);
    std::copy(playTimeOne.begin(), playTimeOne.end(), olderBytes.begin());
    const Bytes multPayload = ByteWriter().U32(1).U32(8).U32(1).U32(2).Raw(SampleMultBytes()).Raw(olderBytes);

    const Bytes file = SavedBytes(profile);
    EXPECT_EQ(file, Bytes(ByteWriter().Header().Record("ADDI", addPayload).Record("MULT", multPayload)));
    EXPECT_EQ(SampleMultBytes().size(), 146u);
    EXPECT_EQ(Bytes(addPayload).size(), 12u + 64u);

    auto loaded = LoadProfile(u"Ann");
    ProfileSubsetMultiplication* back = loaded->Multiplication();
    ASSERT_EQ(back->Count(), 2u);
    EXPECT_EQ(*back->First(), SampleMult(0));
    EXPECT_EQ(*back->Next(), older);
    EXPECT_EQ(back->Next(), nullptr);
    EXPECT_EQ(*loaded->Addition()->First(), SampleAdd(0));
}

TEST_F(ProfileFile, AVersusGameIsAPlainRecordWhoseFocusMarkSaysSo) {
    // The history's version and the record's layout stay those every version reads: only the
    // focus word carries the mark (tag 3, the result above it), kept as read by any reader.
    struct Case {
        VersusResult result;
        uint32_t word;
    } cases[] = {{VersusResult::kWon, 0x103}, {VersusResult::kLost, 0x203}, {VersusResult::kDrawn, 0x303}};
    for (const Case& c : cases) {
        PlayerProfile profile(u"Ann");
        GameSessionStatsMult versus = SampleMult(0);
        versus.gameType = kModeKelvado;
        versus.focusMark = VersusFocusMark(c.result);
        ASSERT_TRUE(profile.Multiplication()->InsertSession(versus));

        Bytes record = SampleMultBytes();
        const Bytes type = ByteWriter().U16(kModeKelvado);
        std::copy(type.begin(), type.end(), record.begin() + 88);
        const Bytes mark = ByteWriter().U32(c.word);
        std::copy(mark.begin(), mark.end(), record.begin() + 106);
        const Bytes multPayload = ByteWriter().U32(1).U32(8).U32(1).U32(1).Raw(record);
        EXPECT_EQ(SavedBytes(profile), Bytes(ByteWriter().Header().Record("MULT", multPayload)));

        auto loaded = LoadProfile(u"Ann");
        const GameSessionStatsMult* back = loaded->Multiplication()->First();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(IsVersusMark(back->focusMark));
        EXPECT_EQ(VersusResultOf(back->focusMark), c.result);
        EXPECT_EQ(*back, versus);
    }
    EXPECT_FALSE(IsVersusMark(0));
    EXPECT_FALSE(IsVersusMark(0x102)); // a learning-assistance challenge
}

TEST_F(ProfileFile, GamesWithoutPlayTimeAreNotRecorded) {
    PlayerProfile profile(u"Ann");
    for (float playTime : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        GameSessionStatsMult mult = SampleMult(0);
        mult.playTime = playTime;
        GameSessionStatsAdd add = SampleAdd(0);
        add.playTime = playTime;
        EXPECT_FALSE(profile.InsertMultiplicationRecord(mult)) << playTime;
        EXPECT_FALSE(profile.AddAdditionRecord(add)) << playTime;
    }
    EXPECT_EQ(profile.Multiplication()->Count(), 0u);
    EXPECT_EQ(profile.Addition()->Count(), 0u);
}

TEST_F(ProfileFile, SavingOrdersLiveSubsetsByCodeThenStoredRecordsUnchanged) {
    const Bytes unknown = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    // A readable addition history with bytes after its end: a record nobody asks for is written
    // back as it was stored, never rewritten.
    const Bytes oddAddition = ByteWriter().U32(1).U32(1).U32(0).U32(0xABCD);
    const Bytes mult = ByteWriter().U32(1).U32(8).U32(1).U32(0);
    struct Case {
        const char* what;
        std::vector<SubsetCode> asked;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"nothing asked", {}, {"ADDI", "XYZP", "MULT"}},
        {"multiplication asked", {kSubsetMultiplication}, {"MULT", "ADDI", "XYZP"}},
        {"all asked", {kSubsetMultiplication, kSubsetSettings}, {"STNS", "MULT", "ADDI", "XYZP"}},
        {"an unknown code asked", {MakeSubsetCode("XYZP")}, {"ADDI", "XYZP", "MULT"}},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(
            ByteWriter().Header().Record("ADDI", oddAddition).Record("XYZP", unknown).Record("MULT", mult));
        for (SubsetCode code : c.asked)
            profile->GetSubset(code);
        const auto records = SplitRecords(SavedBytes(*profile));
        std::vector<std::string> order;
        for (const auto& [code, payload] : records) {
            order.push_back(code);
            if (code == "ADDI") {
                EXPECT_EQ(payload, oddAddition) << c.what;
            } else if (code == "XYZP") {
                EXPECT_EQ(payload, unknown) << c.what;
            }
        }
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST_F(ProfileFile, VolumesAreReadChangedAndWrittenBesideASubsetThisVersionDoesNotKnow) {
    const Bytes unknown = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
    struct Case {
        const char* what;
        Bytes stored;     // the VOLS payload in the file
        uint32_t effects; // as read
        uint32_t music;
    } cases[] = {
        {"version 1", ByteWriter().U32(1).U32(127).U32(0), 127, 0},
        {"a level above full", ByteWriter().U32(1).U32(900).U32(255), 255, 255},
        {"another version", ByteWriter().U32(2).U32(0).U32(0).U32(9), 255, 255},
        {"cut short", ByteWriter().U32(1).U32(0), 255, 255},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(ByteWriter().Header().Record("QQQQ", unknown).Record("VOLS", c.stored));
        auto* volumes = static_cast<ProfileSubsetVolumes*>(profile->GetSubset(kSubsetVolumes));
        ASSERT_NE(volumes, nullptr);
        EXPECT_EQ(volumes->effects, c.effects) << c.what;
        EXPECT_EQ(volumes->music, c.music) << c.what;
        volumes->effects = 0;
        volumes->music = 127;
        profile->Save();
        profile.reset(); // logged out: a profile opens once at a time
        auto again = LoadProfile(u"Ann");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->StoredCodes(), (std::vector<SubsetCode>{MakeSubsetCode("QQQQ"), kSubsetVolumes}))
            << c.what;
        bool sawUnknown = false;
        for (const auto& [code, payload] : SplitRecords(SavedBytes(*again))) {
            if (code == "QQQQ") {
                sawUnknown = true;
                EXPECT_EQ(payload, unknown) << c.what << ": an unknown subset is kept byte for byte";
            } else if (code == "VOLS") {
                EXPECT_EQ(payload, Bytes(ByteWriter().U32(1).U32(0).U32(127))) << c.what;
            }
        }
        EXPECT_TRUE(sawUnknown) << c.what;
    }
}

// The chosen language: a version word, a length byte and the code's letters. A record this version
// cannot use reads as no choice, and a choice made now is written in the same form.
TEST_F(ProfileFile, TheLanguageChoiceIsReadAndWrittenAsItsCodesLetters) {
    auto code = [](std::string_view letters) {
        Bytes bytes = ByteWriter().U32(1).bytes();
        bytes.push_back(static_cast<uint8_t>(letters.size()));
        bytes.insert(bytes.end(), letters.begin(), letters.end());
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes stored;
        const char* read;
    } cases[] = {
        {"a language", code("de"), "de"},
        {"a language of a country", code("pt_BR"), "pt_BR"},
        {"no choice", code(""), ""},
        {"not letters", code("d/../e"), ""},
        {"another version", ByteWriter().U32(2).U32(0x6564).bytes(), ""},
        {"cut short", ByteWriter().U32(1).bytes(), ""},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(ByteWriter().Header().Record("LANG", c.stored));
        auto* language = static_cast<ProfileSubsetLanguage*>(profile->GetSubset(kSubsetLanguage));
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->code, c.read) << c.what;
        language->code = "fr";
        profile->Save();
        profile.reset();
        auto again = LoadProfile(u"Ann");
        ASSERT_NE(again, nullptr);
        const auto records = SplitRecords(SavedBytes(*again));
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(records[0].first, "LANG");
        EXPECT_EQ(records[0].second, code("fr")) << c.what;
    }
}

TEST_F(ProfileFile, AllSubsetsAskedForAreWrittenAdditionSettingsMultiplication) {
    PlayerProfile profile(u"Ann");
    profile.Multiplication();
    profile.Settings();
    profile.Addition();
    std::vector<std::string> order;
    for (const auto& [code, payload] : SplitRecords(SavedBytes(profile)))
        order.push_back(code);
    EXPECT_EQ(order, (std::vector<std::string>{"ADDI", "STNS", "MULT"}));
}

TEST_F(ProfileFile, TheFirstOfTwoRecordsWithOneCodeWins) {
    Bytes first = DefaultSettingsPayload();
    first[4] = 7; // mode 1's difficulty
    Bytes second = DefaultSettingsPayload();
    second[4] = 1;
    auto profile = LoadFrom(ByteWriter().Header().Record("STNS", first).Record("STNS", second));
    EXPECT_EQ(profile->Settings()->Mode(1)->difficulty, 7u);
    const auto records = SplitRecords(SavedBytes(*profile));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].second, first);
}

TEST_F(ProfileFile, DamagedFilesKeepEveryCompleteRecordBeforeTheDamage) {
    const Bytes add = ByteWriter().U32(1).U32(1).U32(0);
    const Bytes complete = ByteWriter().Header().Record("ADDI", add);
    struct Case {
        const char* what;
        Bytes file;
        std::vector<SubsetCode> stored;
    };
    const Case cases[] = {
        {"header only", ByteWriter().Header(), {}},
        {"empty file", {}, {}},
        {"cut inside a record's payload",
         ByteWriter(complete).Tag("MULT").U32(16).U32(1).U32(8),
         {kSubsetAddition}},
        {"cut inside a record's header", ByteWriter(complete).Tag("MU"), {kSubsetAddition}},
        {"size beyond the file", ByteWriter(complete).Tag("MULT").U32(0xFFFFFFF0u).U32(1), {kSubsetAddition}},
        {"size one beyond the file", ByteWriter(complete).Tag("MULT").U32(5).U32(1), {kSubsetAddition}},
        {"empty payload", ByteWriter(complete).Record("XYZP", {}), {kSubsetAddition, MakeSubsetCode("XYZP")}},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(c.file);
        EXPECT_EQ(profile->StoredCodes(), c.stored) << c.what;
        EXPECT_FALSE(profile->KeepsFileUnchanged()) << c.what;
        EXPECT_EQ(*profile->Settings()->Mode(3), (ProfileSubsetSettings::ModeChoice{300, 3})) << c.what;
    }
}

TEST_F(ProfileFile, AFileThisVersionCannotReadIsNeverWrittenOver) {
    const Bytes payload = ByteWriter().U32(1).U32(8).U32(1).U32(0);
    const Bytes newer = ByteWriter().Tag("KVPR").U32(2).Record("MULT", payload);
    auto profile = LoadFrom(newer);
    EXPECT_TRUE(profile->KeepsFileUnchanged());
    EXPECT_TRUE(profile->InsertMultiplicationRecord(SampleMult(0)));
    EXPECT_FALSE(SaveProfile(*profile));
    EXPECT_EQ(ReadFileBytes(PathOf(u"Ann")), newer);
}

TEST_F(ProfileFile, AHistoryOfANewerVersionIsKeptUnchangedAndTakesNoGames) {
    // Asked for directly, as the subset's own reader sees it; a log-in leaves such a file whole.
    const Bytes newerMult = ByteWriter().U32(2).U32(8).U32(1).U32(1).Raw(Bytes(200, 0x5A));
    const Bytes newerAdd = ByteWriter().U32(9).U32(1).U32(0);
    struct Case {
        const char* what;
        const char* code;
        Bytes payload;
    };
    const Case cases[] = {
        {"multiplication of a newer version", "MULT", newerMult},
        {"addition of a newer version", "ADDI", newerAdd},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(ByteWriter().Header().Record(c.code, c.payload));
        EXPECT_TRUE(profile->KeepsFileUnchanged()) << c.what;
        EXPECT_EQ(profile->Multiplication()->Count(), 0u) << c.what;
        EXPECT_EQ(profile->Addition()->Count(), 0u) << c.what;
        const bool isMult = std::string(c.code) == "MULT";
        EXPECT_EQ(profile->InsertMultiplicationRecord(SampleMult(0)), !isMult) << c.what;
        EXPECT_EQ(profile->AddAdditionRecord(SampleAdd(0)), isMult) << c.what;
        profile->SetKeepsFileUnchanged(false);
        bool found = false;
        for (const auto& [code, payload] : SplitRecords(SavedBytes(*profile))) {
            if (code == c.code) {
                found = true;
                EXPECT_EQ(payload, c.payload) << c.what;
            }
        }
        EXPECT_TRUE(found) << c.what;
    }
}

TEST_F(ProfileFile, SettingsThatCannotBeReadFallBackToTheirDefaults) {
    Bytes fewerPairs =
        ByteWriter().U32(1).U32(5).U32(120).U32(1).I32(3).I32(3).I32(1).I32(10).I32(99).I32(2).I32(4);
    const Bytes defaults = DefaultSettingsPayload();
    Bytes newerPractice = defaults;
    newerPractice[28] = 2; // practice block version
    newerPractice[32] = 0; // allowed primes would be 0xFFFFFF00
    newerPractice[4] = 6;
    struct Case {
        const char* what;
        Bytes payload;
        ProfileSubsetSettings::ModeChoice mode1;
        PracticeParameters practice;
    };
    const Case cases[] = {
        {"one pair", fewerPairs, {120, 5}, {3, 1, 10, 99, 2, 4}},
        {"practice block of another version", newerPractice, {0, 6}, {}},
        {"cut short", Bytes(defaults.begin(), defaults.begin() + 10), {0, 3}, {}},
    };
    for (const Case& c : cases) {
        auto profile = LoadFrom(ByteWriter().Header().Record("STNS", c.payload));
        ProfileSubsetSettings* settings = profile->Settings();
        EXPECT_EQ(*settings->Mode(1), c.mode1) << c.what;
        EXPECT_EQ(*settings->Mode(3), (ProfileSubsetSettings::ModeChoice{300, 3})) << c.what;
        EXPECT_EQ(settings->Practice(), c.practice) << c.what;
    }
}

TEST_F(ProfileFile, MultiplicationRecordsWithOtherPrimeCounts) {
    // Four prime pairs: slots 4 to 7 read as 0.
    ByteWriter four;
    four.U32(1).U32(4).U32(1).U32(1).F32(2.0f).U32(50).U32(1).U32(0).U32(3);
    for (uint32_t i = 0; i < 4; ++i)
        four.U32(1 + i).U32(5 + i);
    four.I32(3).U16(2).U32(0).U32(0).U32(60).I32(2).U32(0);
    for (int i = 0; i < 9; ++i)
        four.I32(i);
    auto profile = LoadFrom(ByteWriter().Header().Record("MULT", four));
    const GameSessionStatsMult* record = profile->Multiplication()->First();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->primeUsed, (std::array<uint32_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(record->primeMissed, (std::array<uint32_t, 8>{5, 6, 7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(record->gameType, 2u);
    EXPECT_EQ(record->levelReached, 2);
    // Written back with eight pairs.
    const auto records = SplitRecords(SavedBytes(*profile));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].second.size(), 16u + 146u);
}

TEST_F(ProfileFile, RecordsWithoutFieldsCountOnlyAsFarAsThePayloadCouldHoldThem) {
    // Records-present flag 0: the count stands for default records, but never for more than the
    // payload's length could hold had they been written (82 bytes each at the least).
    struct Case {
        const char* what;
        uint32_t count;
        size_t padding;
        size_t records;
    };
    const Case cases[] = {
        {"three that fit", 3, 3 * 82, 3},
        {"three that do not", 3, 2 * 82, 0},
        {"the largest count", 0xFFFFFFFFu, 100, 0},
    };
    for (const Case& c : cases) {
        const Bytes payload = ByteWriter().U32(1).U32(8).U32(0).U32(c.count).Raw(Bytes(c.padding, 0));
        PlayerProfile profile(u"Ann");
        ProfileSubsetMultiplication* history = profile.Multiplication();
        MemoryInBuffer in(payload.data(), payload.size());
        BinaryStream stream(in);
        EXPECT_EQ(history->Serialize(stream), c.records != 0) << c.what;
        ASSERT_EQ(history->Count(), c.records) << c.what;
        if (c.records) {
            EXPECT_EQ(*history->First(), GameSessionStatsMult{}) << c.what;
        }
    }
}

TEST_F(ProfileFile, ANewProfileIsSavedAtOnceEvenWithoutAFolder) {
    std::filesystem::remove_all(folder);
    auto profile = LoadProfile(u"New Player ");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Name(), u"New Player ");
    EXPECT_EQ(ReadFileBytes(folder / "New Player .kvp"), Bytes(ByteWriter().Header()));
}

} // namespace
