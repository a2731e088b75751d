// How a source's bytes become its text and go back: UTF-8 or, failing that, Latin-1.

#include "editor/sourceEncoding.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a source's raw bytes, the text they decode to and the encoding recognised. The
// tests decode and encode again with that same encoding, so opening and saving an untouched source
// changes no byte.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
    QString text;
    SourceEncoding encoding;
};

// A lone c3 at the end is incomplete UTF-8, so the whole source is read as Latin-1. The byte order
// mark stays in the text as U+FEFF and so is written back.
const EncodingCase encodingCases[] = {
    {"Ascii", "hlt\n", QStringLiteral("hlt\n"), SourceEncoding::Utf8},
    {"Utf8", "caf\xc3\xa9", QStringLiteral("caf\u00e9"), SourceEncoding::Utf8},
    {"Latin1", "caf\xe9 \xa9", QStringLiteral("caf\u00e9 \u00a9"), SourceEncoding::Latin1},
    {"Utf8CutShort", "caf\xc3", QStringLiteral("caf\u00c3"), SourceEncoding::Latin1},
    {"ByteOrderMark", "\xef\xbb\xbfhlt", QStringLiteral("\ufeffhlt"), SourceEncoding::Utf8},
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, AreReadAndWrittenBackByteForByte)
{
    const EncodingCase& c = GetParam();
    const DecodedSource read = decodeSource(c.bytes);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.encoding, c.encoding);
    const EncodedSource written = encodeSource(read.text, read.encoding);
    EXPECT_EQ(written.bytes, c.bytes);
    EXPECT_EQ(written.encoding, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(Source, Encodings, ::testing::ValuesIn(encodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The euro sign has no Latin-1 byte, so the returned encoding differs from the one asked for.
TEST(Encodings, ALetterBeyondLatin1TurnsTheSourceIntoUtf8RatherThanLosingIt)
{
    const EncodedSource written = encodeSource(QStringLiteral("caf\u00e9 \u20ac"), SourceEncoding::Latin1);
    EXPECT_EQ(written.bytes, QByteArray("caf\xc3\xa9 \xe2\x82\xac"));
    EXPECT_EQ(written.encoding, SourceEncoding::Utf8);
}

} // namespace
