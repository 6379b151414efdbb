// The Save menu's commands: which dialogs they show with which titles,
// filters and proposed names, that each writes exactly the file the export
// writers build (with the locale's decimal separator), and that Cancel, No, an
// unnormalizable pattern or a failed write leave no file behind.

#include "tests/services/FakeServices.h"
#include "viewer/app/SaveCommands.h"
#include "export/ExportContent.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

namespace lobex {
namespace {

using test::FakeDialogs;

PatternDocument sampleDocument()
{
    PatternDocument document;
    document.header[HeaderSlot::callSign] = " WXYZ ";
    document.header[HeaderSlot::figureNumber] = "1234";
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
        document.horizontalField[azimuth] = 0.5 + 0.5 * std::cos(azimuth * 3.141592653589793 / 180.0);
        document.verticalField[azimuth] = 0.5;
    }
    return document;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString pathOf(const QString& name) const { return folder.filePath(name); }
    bool folderIsEmpty() const { return QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir folder;
    FakeDialogs dialogs;
    PatternDocument document = sampleDocument();
};

struct SaveCase {
    ExportFormat format;
    Polarization polarization;
    const char* dialogTitle;
    const char* filter;
    const char* proposedName;
};

const SaveCase saveCases[] = {
    {ExportFormat::text, Polarization::horizontal, "Save Horizontal Text File", "Text Files *.txt (*.txt)",
     "WXYZ1234h.txt"},
    {ExportFormat::text, Polarization::vertical, "Save Vertical Text File", "Text Files *.txt (*.txt)",
     "WXYZ1234v.txt"},
    {ExportFormat::csv, Polarization::horizontal, "", "Comma Delimited Text (*.csv) (*.csv)", "WXYZ1234h.csv"},
    {ExportFormat::csv, Polarization::vertical, "", "Comma Delimited Text (*.csv) (*.csv)", "WXYZ1234v.csv"},
    {ExportFormat::comstudy, Polarization::horizontal, "Save Horizontal Com Study File",
     "Pattern Files *.pat (*.pat)", "WXYZ1234h.pat"},
    {ExportFormat::comstudy, Polarization::vertical, "Save Vertical Com Study File", "Pattern Files *.pat (*.pat)",
     "WXYZ1234v.pat"},
};

std::string engineContent(const PatternDocument& source, ExportFormat format, Polarization polarization,
                          char decimalPoint)
{
    PatternDocument document = source;
    switch (format) {
    case ExportFormat::text:
        return textExportContent(document, polarization, decimalPoint);
    case ExportFormat::csv:
        return csvExportContent(document, polarization, decimalPoint);
    case ExportFormat::comstudy:
        break;
    case ExportFormat::nsma:
    case ExportFormat::msi:
    case ExportFormat::edx:
    case ExportFormat::fccCsv:
    case ExportFormat::splatAz:
    case ExportFormat::fccElevationXml:
        return buildExportContent(document, format, polarization, decimalPoint).content;
    }
    const ComStudyData data = computeComStudy(document, polarization);
    return comStudyExportContent(data, decimalPoint);
}

class EachSaveCommand : public SaveCommandsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EachSaveCommand, WritesTheFileTheEngineBuilds)
{
    const SaveCase& c = GetParam();
    const QString path = pathOf(QString::fromLatin1(c.proposedName));
    dialogs.messageAnswers = {QMessageBox::Yes};
    dialogs.saveAnswers = {path};

    EXPECT_EQ(runSaveCommand(dialogs, nullptr, document, c.format, c.polarization), SaveOutcome::written);

    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(dialogs.saveCalls[0].title, QString::fromLatin1(c.dialogTitle));
    EXPECT_EQ(dialogs.saveCalls[0].filter, QString::fromLatin1(c.filter));
    EXPECT_EQ(dialogs.saveCalls[0].proposedName, QString::fromLatin1(c.proposedName));
    const std::string expected = engineContent(sampleDocument(), c.format, c.polarization, '.');
    EXPECT_EQ(readFile(path).toStdString(), expected);
    EXPECT_EQ(dialogs.messageCalls.size(), c.format == ExportFormat::comstudy ? 1u : 0u);
}

TEST_P(EachSaveCommand, CancelInTheSaveDialogWritesNothing)
{
    const SaveCase& c = GetParam();
    dialogs.messageAnswers = {QMessageBox::Yes};

    EXPECT_EQ(runSaveCommand(dialogs, nullptr, document, c.format, c.polarization), SaveOutcome::cancelled);

    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_TRUE(folderIsEmpty());
}

TEST_P(EachSaveCommand, LeavesTheFieldsAsTheyWere)
{
    const SaveCase& c = GetParam();
    dialogs.messageAnswers = {QMessageBox::Yes};
    dialogs.saveAnswers = {pathOf(QStringLiteral("out"))};

    runSaveCommand(dialogs, nullptr, document, c.format, c.polarization);

    const PatternDocument original = sampleDocument();
    EXPECT_EQ(document.horizontalField, original.horizontalField);
    EXPECT_EQ(document.verticalField, original.verticalField);
}

INSTANTIATE_TEST_SUITE_P(SaveMenu, EachSaveCommand, ::testing::ValuesIn(saveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& caseInfo) {
                             std::string name(caseInfo.param.proposedName + 8); // "h.txt" after "WXYZ1234"
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

// The Save dialogs propose the names lobex-export writes: from the header,
// or, when it names nothing, from the loaded file.
TEST_F(SaveCommandsTest, ProposedNameFallsBackOnTheLoadedFile)
{
    const struct {
        const char* callSign;
        const char* figureNumber;
        const char* sourceFileName;
        ExportFormat format;
        const char* proposed;
    } cases[] = {
        {"", "", "site-a.pat", ExportFormat::csv, "site-ah.csv"},
        {"  ", " ", ".hidden.fig", ExportFormat::text, "_hiddenh.txt"},
        {"-rf--help", "1234", "x.fig", ExportFormat::csv, "_rf--help1234h.csv"},
    };
    for (const auto& c : cases) {
        FakeDialogs asked;
        document.header[HeaderSlot::callSign] = c.callSign;
        document.header[HeaderSlot::figureNumber] = c.figureNumber;
        document.sourceFileName = c.sourceFileName;
        EXPECT_EQ(runSaveCommand(asked, nullptr, document, c.format, Polarization::horizontal),
                  SaveOutcome::cancelled);
        ASSERT_EQ(asked.saveCalls.size(), 1u);
        EXPECT_EQ(asked.saveCalls[0].proposedName, QString::fromLatin1(c.proposed));
    }
}

// The separator comes from the one source lobex-export asks too (the
// locale the environment names), whatever Qt's own locale says.
TEST_F(SaveCommandsTest, NumbersUseTheLocaleDecimalSeparator)
{
    const test::CommaLocale german;
    if (!german.ready())
        GTEST_SKIP() << test::CommaLocale::whyNot();
    const QString path = pathOf(QStringLiteral("h.csv"));
    dialogs.saveAnswers = {path};

    ASSERT_EQ(runSaveCommand(dialogs, nullptr, document, ExportFormat::csv, Polarization::horizontal),
              SaveOutcome::written);

    const QByteArray written = readFile(path);
    EXPECT_EQ(written.toStdString(), engineContent(sampleDocument(), ExportFormat::csv, Polarization::horizontal, ','));
    EXPECT_TRUE(written.contains("0; 1,000; 0,000000\r\n"));
}

// What the format cannot hold is said after the file is written, in the
// same words lobex-export uses.
TEST_F(SaveCommandsTest, WhatTheFormatCannotHoldIsSaid)
{
    PatternDocument rich = sampleDocument();
    rich.antennaFacts.maker = "Marlo Test Antennas";
    rich.antennaFacts.gain = AntennaGain{6.1, GainUnit::dBd};
    const QString path = pathOf(QStringLiteral("h-fcc.csv"));
    dialogs.saveAnswers = {path};

    ASSERT_EQ(runSaveCommand(dialogs, nullptr, rich, ExportFormat::fccCsv, Polarization::horizontal),
              SaveOutcome::written);

    EXPECT_EQ(readFile(path).toStdString(),
              engineContent(rich, ExportFormat::fccCsv, Polarization::horizontal, '.'));
    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messageCalls[0].text,
              QStringLiteral("FCC CSV holds no place for the maker and the gain (6.1 dBd); written without them"));
}

TEST_F(SaveCommandsTest, ComStudyAsksFirstAndNoEndsTheCommand)
{
    dialogs.messageAnswers = {QMessageBox::No};

    EXPECT_EQ(runSaveCommand(dialogs, nullptr, document, ExportFormat::comstudy, Polarization::vertical),
              SaveOutcome::cancelled);

    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    const auto& box = dialogs.messageCalls[0];
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QStringLiteral("ComStudy Save"));
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
    // A flat pattern has the power factor 1, written "1." and followed by the
    // sentence's own point.
    EXPECT_EQ(box.text, QStringLiteral("The pattern will be saved with a maximum field value of 1.000 and a "
                                       "Power Factor=1.. Do you want to continue ?"));
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_TRUE(folderIsEmpty());
}

TEST_F(SaveCommandsTest, ComStudyOfAPatternWithoutPositiveValuesWritesNothing)
{
    document.horizontalField.fill(0.0);
    dialogs.saveAnswers = {pathOf(QStringLiteral("h.pat"))};

    EXPECT_EQ(runSaveCommand(dialogs, nullptr, document, ExportFormat::comstudy, Polarization::horizontal),
              SaveOutcome::cancelled);

    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.messageCalls[0].text.contains(QStringLiteral("cannot be normalized")));
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_TRUE(folderIsEmpty());
}

TEST_F(SaveCommandsTest, AFailedWriteNamesThePathAndTheReason)
{
    const QString path = pathOf(QStringLiteral("missing-folder/WXYZ1234h.txt"));
    dialogs.saveAnswers = {path};

    EXPECT_EQ(runSaveCommand(dialogs, nullptr, document, ExportFormat::text, Polarization::horizontal),
              SaveOutcome::failed);

    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    const auto& box = dialogs.messageCalls[0];
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_TRUE(box.text.contains(path));
    const QString reason = box.text.section(QLatin1Char('\n'), 1).trimmed();
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(folderIsEmpty());
}

} // namespace
} // namespace lobex
