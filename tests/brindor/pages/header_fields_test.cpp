#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/protocol/protocol_text.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <vector>

using namespace brindor;

namespace {

// Every header text's field: the line edits and the editable lists' edits.
std::vector<QLineEdit*> headerFields(const ProtocolDataPage& page)
{
    std::vector<QLineEdit*> fields = {page.edCompanyName, page.edFirma, page.edNamberMashine};
    for (QComboBox* box : {page.cbProizvMashine, page.cbTypeMashine, page.cbNameMashine, page.cbYear, page.cbNameUser})
        fields.push_back(box->lineEdit());
    return fields;
}

}  // namespace

// A field takes what the coded form holds (2047 characters, five a unit below code 10000, six from
// it): more, typed or pasted, is cut at a whole character where it went in, so the field shows what
// the protocol keeps.
TEST(HeaderFields, TakeWhatTheCodedFormHoldsCutWhereItWentIn)
{
    const QString zhe = QString::fromUtf8("Ж");
    const QString smile = QString::fromUtf8("😀");
    const QString a(1, QLatin1Char('a'));
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        int cursorAfter;
    };
    const Case cases[] = {
        {"the report's paste, whole", {}, 0, zhe.repeated(340) + smile + "tail", zhe.repeated(340) + smile + "tail",
         346},
        {"2047 exactly", {}, 0, zhe.repeated(407) + smile, zhe.repeated(407) + smile, 409},
        {"never inside a pair", {}, 0, zhe.repeated(408) + smile + "x", zhe.repeated(408), 408},
        {"pasted before a text, which stays", a.repeated(405), 0, smile.repeated(3), smile + a.repeated(405), 2},
        {"a full field takes nothing more", a.repeated(409), 409, QStringLiteral("b"), a.repeated(409), 409},
    };
    ProtocolDataPage page;
    for (QLineEdit* field : headerFields(page)) {
        SCOPED_TRACE(field->parentWidget()->objectName().toStdString() + "/" + field->objectName().toStdString());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            field->setText(c.before);
            field->setCursorPosition(c.cursor);
            field->insert(c.pasted);
            EXPECT_EQ(field->text(), c.after);
            EXPECT_EQ(field->cursorPosition(), c.cursorAfter);
        }
        // A text set whole is cut at its end.
        field->setText(a.repeated(500));
        EXPECT_EQ(field->text(), a.repeated(409));
    }
}

// Texts that read back whole from an older protocol (coded at 2,000 and 1,900 characters) are shown
// and written back whole.
TEST(HeaderFields, AProtocolsTextsThatReadBackWholeAreShownAndWrittenBackWhole)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("old.bdx"));
    const QString company(400, QLatin1Char('N'));
    const QString fitter = QString::fromUtf8("Ж").repeated(380);
    testsupport::writeFile(path.toStdString(), "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\nCompanyName=" +
                                                   StrToUTF16(company) + "\nNameUser=" + StrToUTF16(fitter) + "\n");
    ProtocolDataPage page;
    page.showGeneralData(ProtocolFile(path).header().general);
    EXPECT_EQ(page.edCompanyName->text(), company);
    EXPECT_EQ(page.cbNameUser->currentText(), fitter);

    ProtocolFile file(path);
    ASSERT_TRUE(file.writeHeader(page.generalData(), {}));
    const GeneralData written = ProtocolFile(path).header().general;
    EXPECT_EQ(written.CompanyName, company);
    EXPECT_EQ(written.NameUser, fitter);
}
