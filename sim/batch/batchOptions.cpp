#include "batch/batchOptions.h"

namespace {

const QString batchFlag = QStringLiteral("--batch");

// A hex number of one to `digits` digits.
std::optional<int> hexField(const QString& text, int digits)
{
    if (text.isEmpty() || text.size() > digits)
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

} // namespace

bool BatchOptions::wanted(const QStringList& arguments)
{
    return arguments.mid(1).contains(batchFlag);
}

QString BatchOptions::usage()
{
    return QStringLiteral("usage: taviksim --batch [--max-instructions N] [--keypad W1,W2,...] [--switches DDDD,AA]\n"
                          "                        [--break R,VVVV] [--tape FILE.vx8] [--jobs N] FILE.vxh...");
}

std::optional<BatchOptions> BatchOptions::parse(const QStringList& arguments, QString* error)
{
    BatchOptions options;
    const auto fail = [error](const QString& text) -> std::optional<BatchOptions> {
        if (error)
            *error = text;
        return std::nullopt;
    };

    bool batch = false;
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (onlyFiles || !argument.startsWith(QLatin1String("--"))) {
            options.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        if (argument == batchFlag) {
            batch = true;
            continue;
        }
        // Every other option takes a value, as the next argument or after "=".
        QString name = argument;
        QString value;
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals >= 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return fail(QStringLiteral("%1 needs a value").arg(name));
        }

        if (name == QLatin1String("--max-instructions")) {
            bool ok = false;
            const long long n = value.toLongLong(&ok);
            if (!ok || n < 1)
                return fail(QStringLiteral("--max-instructions needs a whole number of at least 1, not \"%1\"").arg(value));
            options.maxInstructions = n;
        } else if (name == QLatin1String("--keypad")) {
            options.keypad.clear();
            for (const QString& word : value.split(QLatin1Char(','))) {
                const std::optional<int> w = hexField(word.trimmed(), 4);
                if (!w)
                    return fail(QStringLiteral("--keypad takes hex words of up to four digits, not \"%1\"").arg(word));
                options.keypad.push_back(*w);
            }
        } else if (name == QLatin1String("--switches")) {
            const QStringList rows = value.split(QLatin1Char(','));
            const std::optional<int> data = rows.size() == 2 ? hexField(rows[0], 4) : std::nullopt;
            const std::optional<int> address = rows.size() == 2 ? hexField(rows[1], 2) : std::nullopt;
            if (!data || !address)
                return fail(QStringLiteral("--switches takes DDDD,AA in hex, not \"%1\"").arg(value));
            options.dataSwitches = *data;
            options.addressSwitches = *address;
        } else if (name == QLatin1String("--break")) {
            const QStringList parts = value.split(QLatin1Char(','));
            const std::optional<int> reg = parts.size() == 2 ? hexField(parts[0], 1) : std::nullopt;
            const std::optional<int> word = parts.size() == 2 ? hexField(parts[1], 4) : std::nullopt;
            if (!reg || !word)
                return fail(QStringLiteral("--break takes R,VVVV in hex, not \"%1\"").arg(value));
            options.registerBreak = Break{*reg, *word};
        } else if (name == QLatin1String("--jobs")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1)
                return fail(QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\"").arg(value));
            options.jobs = n;
        } else if (name == QLatin1String("--tape")) {
            if (value.isEmpty())
                return fail(QStringLiteral("--tape needs a file name"));
            options.tape = value;
        } else {
            return fail(QStringLiteral("unknown option %1").arg(name));
        }
    }
    if (!batch)
        return fail(QStringLiteral("not a --batch command line"));
    if (options.files.isEmpty())
        return fail(QStringLiteral("no program files given"));
    return options;
}

QStringList BatchOptions::singleFileArguments(const QString& file) const
{
    const auto hex = [](int value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')); };
    QStringList arguments{batchFlag, QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--max-instructions"),
                          QString::number(maxInstructions), QStringLiteral("--switches"),
                          hex(dataSwitches, 4) + QLatin1Char(',') + hex(addressSwitches, 2)};
    if (!keypad.empty()) {
        QStringList words;
        for (const int word : keypad)
            words << hex(word, 4);
        arguments << QStringLiteral("--keypad") << words.join(QLatin1Char(','));
    }
    if (registerBreak)
        arguments << QStringLiteral("--break") << hex(registerBreak->reg, 1) + QLatin1Char(',') + hex(registerBreak->value, 4);
    if (tape)
        arguments << QStringLiteral("--tape") << *tape;
    arguments << QStringLiteral("--") << file;
    return arguments;
}
