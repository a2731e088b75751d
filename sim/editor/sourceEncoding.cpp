#include "editor/sourceEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

DecodedSource decodeSource(const QByteArray& bytes)
{
    // A byte-order mark stays in the text (unseen) so that it is written back too; and the
    // whole file is one piece, so a sequence cut short at its end is an error, not left pending.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {std::move(text), SourceEncoding::Utf8};
    QStringDecoder latin1(QStringDecoder::Latin1);
    return {latin1.decode(bytes), SourceEncoding::Latin1};
}

EncodedSource encodeSource(const QString& text, SourceEncoding encoding)
{
    if (encoding == SourceEncoding::Latin1) {
        QStringEncoder latin1(QStringEncoder::Latin1);
        QByteArray bytes = latin1.encode(text);
        if (!latin1.hasError())
            return {std::move(bytes), SourceEncoding::Latin1};
    }
    QStringEncoder utf8(QStringEncoder::Utf8);
    return {utf8.encode(text), SourceEncoding::Utf8};
}
