// Text in a JSON line: what a console line or a file name may hold comes out as valid JSON.

#include "batch/runReport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(RunReport, TextIsQuotedSoThatItReadsBackUnchanged)
{
    const QString text = QStringLiteral("a\"b\\c\td\ne") + QChar(0x01) + QChar(0x7F) + QStringLiteral("é") +
                         QString::fromUcs4(U"\U0001F3B5");
    const QByteArray quoted = RunReport::quoted(text);
    EXPECT_FALSE(quoted.contains('\n'));
    EXPECT_FALSE(quoted.contains('\t'));
    const QJsonDocument back = QJsonDocument::fromJson("[" + quoted + "]");
    ASSERT_TRUE(back.isArray()) << quoted.constData();
    EXPECT_EQ(back.array().at(0).toString(), text);
}

} // namespace
