// The tape image read into bytes, and the reader link that answers from it.

#include "batch/tapeLink.h"
#include "batch/tapeRows.h"

#include <gtest/gtest.h>

namespace {

TEST(TapeRows, RowsAreReadAsBytesHighBitFirst)
{
    EXPECT_EQ(TapeRows::row("-O--O.---"), 0x48);
    EXPECT_EQ(TapeRows::row("-OO-O.--O"), 0x69);
    EXPECT_EQ(TapeRows::row("OOOOO.OOO"), 0xFF);
    EXPECT_EQ(TapeRows::row("-----.---  anything after the row"), 0x00);
    EXPECT_FALSE(TapeRows::row("-----.--"));
    EXPECT_FALSE(TapeRows::row("-----O---"));
    EXPECT_FALSE(TapeRows::row("--x--.---"));
}

TEST(TapeRows, BlankLinesAndLineEndsAreSkipped)
{
    QString error;
    const std::optional<QByteArray> bytes = TapeRows::parse("O-OO-.--O\r\n\n-----.O-O\n", &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_EQ(*bytes, QByteArray::fromHex("B105"));
}

TEST(TapeLink, WithoutATapeNoRequestIsAnswered)
{
    TapeLink link(std::nullopt);
    EXPECT_FALSE(link.ptr_request("status"));
    EXPECT_FALSE(link.ptr_request("getdata"));
    EXPECT_FALSE(link.ptr_request("burst"));
}

TEST(TapeLink, RowsAreLatchedAndFetchedOneByOneToTheEnd)
{
    TapeLink link(QByteArray::fromHex("4869"));
    EXPECT_EQ(link.ptr_request("status"), QByteArray(1, 1));
    EXPECT_EQ(link.ptr_request("requestdata"), QByteArray("requestdata"));
    EXPECT_EQ(link.ptr_request("status"), QByteArray(1, 4));
    EXPECT_EQ(link.ptr_request("getdata"), QByteArray(1, 0x48));
    EXPECT_EQ(link.ptr_request("status"), QByteArray(1, 1));
    link.ptr_request("requestdata");
    EXPECT_EQ(link.ptr_request("getdata"), QByteArray(1, 0x69));
    link.ptr_request("requestdata");
    EXPECT_EQ(link.ptr_request("status"), QByteArray(1, 3));
    EXPECT_EQ(link.ptr_request("getdata"), QByteArray(1, 0));
}

TEST(TapeLink, ABurstIsTheWholeTapeUpToAReplysWorth)
{
    TapeLink small(QByteArray::fromHex("B1050000"));
    small.ptr_request("getdata");
    EXPECT_EQ(small.ptr_request("burst"), QByteArray::fromHex("B1050000"));
    EXPECT_EQ(small.ptr_request("getdata"), QByteArray(1, 0)) << "the head is past the end";

    TapeLink big(QByteArray(ReaderLink::maxReply + 10, 'x'));
    EXPECT_EQ(big.ptr_request("burst")->size(), ReaderLink::maxReply);
}

} // namespace
