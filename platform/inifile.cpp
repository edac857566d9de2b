/*
 * Reads an INI file into a list of lines. Each line keeps its decoded text, its line ending and,
 * in a GBK file, its original bytes while it is unchanged, so saving writes untouched lines back
 * as they were. Section and key lookups scan that list and ignore case, and readString and its
 * typed forms fall back to a default. Each write changes lines in memory through set; save then
 * encodes the whole list as GBK and hands it to writeWholeFile, and the old lines are restored if
 * that throws. A UTF-8 or UTF-16 file is converted to GBK on its first write.
 */
#include "platform/inifile.h"
#include "platform/apperror.h"
#include "platform/wholefile.h"
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

// A file that cannot be opened leaves the line list empty, so every read returns its default.
IniFile::IniFile(const QString &path) : m_path(path) { load(); }

namespace {
enum class Encoding { Gbk, Utf8, Utf16 };

// GBK unless the bytes say otherwise: a byte-order mark, or non-ASCII text
// that decodes as UTF-8 without error (GBK text practically never does).
Encoding encodingOf(const QByteArray &bytes, qsizetype *skip)
{
    *skip = 0;
    // Either byte order of the UTF-16 mark counts.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *skip = 3;
        return Encoding::Utf8;
    }
    // Text with no byte from 0x80 up reads the same in both encodings and is kept as GBK.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return Encoding::Utf8;
    }
    return Encoding::Gbk;
}

// Every way a pasted text can break a line.
QString foldLineBreaks(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x0B) || c == QChar(0x0C)
            || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029)) {
            if (c == QLatin1Char('\r') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

void IniFile::load()
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    qsizetype skip = 0;
    const Encoding encoding = encodingOf(bytes, &skip);
    // Set for UTF-8 and UTF-16 files; the next write then converts the file to GBK even if no
    // value changes.
    m_convert = encoding != Encoding::Gbk;
    if (m_convert) {
        // The whole text is written back as GBK, every line encoded anew.
        const QString text = encoding == Encoding::Utf16 ? QStringDecoder(QStringDecoder::Utf16)(bytes)
                                                         : QStringDecoder(QStringDecoder::Utf8)(bytes.mid(skip));
        QStringList lines = text.split(QLatin1Char('\n'));
        // A final newline leaves an empty last part, which is not a line.
        if (lines.last().isEmpty())
            lines.removeLast();
        for (QString &l : lines) {
            // A 0xFEFF at the start of a line is dropped, in case a mark survives decoding.
            if (l.startsWith(QChar(0xFEFF)))
                l.remove(0, 1);
            const bool cr = l.endsWith(QLatin1Char('\r'));
            if (cr)
                l.chop(1);
            // Lines of a converted file keep no bytes, so save encodes each one anew.
            m_lines.append({l, std::nullopt, cr ? QByteArray("\r\n") : QByteArray("\n")});
        }
        return;
    }
    QList<QByteArray> parts = bytes.split('\n');
    const bool lastEnded = parts.last().isEmpty();
    if (lastEnded)
        parts.removeLast();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QByteArray raw = parts[i];
        // "a\r\nb" splits into "a\r" and "b". The first line gets the ending "\r\n"; the last,
        // having no newline, gets an empty ending.
        QByteArray ending = i + 1 < parts.size() || lastEnded ? QByteArray("\n") : QByteArray();
        if (raw.endsWith('\r') && !ending.isEmpty()) {
            raw.chop(1);
            ending = "\r\n";
        }
        m_lines.append({QStringDecoder("GBK")(raw), raw, ending});
    }
}

bool IniFile::isHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool IniFile::splitEntry(const QString &line, QString *key, QString *value)
{
    // A line starting with ';' after any leading blanks is a comment, even if it holds '='.
    if (line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1);
    return true;
}

int IniFile::sectionLine(const QString &section) const
{
    QString name;
    // When a section appears twice, the first header of that name wins.
    for (int i = 0; i < m_lines.size(); ++i)
        if (isHeader(m_lines[i].text, &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::keyLine(int header, const QString &key) const
{
    QString k, v;
    // The search stops at the next header, so a key is looked up only in its own section.
    for (int i = header + 1; i < m_lines.size() && !isHeader(m_lines[i].text); ++i)
        if (splitEntry(m_lines[i].text, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int header = sectionLine(section);
    if (header < 0)
        return def;
    const int at = keyLine(header, key);
    if (at < 0)
        return def;
    QString k, v;
    splitEntry(m_lines[at].text, &k, &v);
    return v;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString v = readString(section, key, QString()).trimmed();
    bool ok = false;
    int n = v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero number reads as true; text that is not a number falls back to def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::set(const QString &section, const QString &key, const QString &value)
{
    // Written as key=value with no blanks, and every line break in the value turned into a blank,
    // so the entry stays on one line.
    const QString text = key + QLatin1Char('=') + foldLineBreaks(value);
    // ours marks a line this class wrote; save requires such a line to encode in GBK.
    const Line line{text, std::nullopt, QByteArray("\r\n"), true};
    int header = sectionLine(section);
    if (header < 0) {
        // A missing section goes at the end of the file, with the entry under it.
        m_lines.append({QLatin1Char('[') + section + QLatin1Char(']'), std::nullopt, QByteArray("\r\n"), true});
        m_lines.append(line);
        return true;
    }
    const int at = keyLine(header, key);
    if (at >= 0) {
        // Identical text means nothing changed, which lets writeStrings skip the save.
        if (m_lines[at].text == text)
            return false;
        m_lines[at].text = text;
        // Dropping raw makes save encode the new text instead of writing the old bytes.
        m_lines[at].raw.reset();
        m_lines[at].ours = true;
        return true;
    }
    // After the section's last entry, before any blank lines that close it.
    int end = header + 1;
    while (end < m_lines.size() && !isHeader(m_lines[end].text))
        ++end;
    // Example: header, "a=1", "", "", "[Next]". end first reaches "[Next]", then backs over both
    // blanks, so the new entry follows "a=1".
    while (end > header + 1 && m_lines[end - 1].text.trimmed().isEmpty())
        --end;
    m_lines.insert(end, line);
    return true;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString &section, const QList<QPair<QString, QString>> &values)
{
    // A snapshot, so a failed save restores the lines as they were.
    const QList<Line> before = m_lines;
    bool changed = m_convert;
    for (const auto &v : values)
        changed = set(section, v.first, v.second) || changed;
    if (!changed)
        return;
    try {
        save();
    } catch (...) {
        m_lines = before;
        throw;
    }
    // Only a saved file counts as converted; a failed save keeps m_convert set, so the next write
    // tries again.
    m_convert = false;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeInteger(section, key, value ? 1 : 0);
}

void IniFile::save() const
{
    QByteArray bytes;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.raw) {
            bytes += *line.raw;
        } else {
            QStringEncoder encode("GBK");
            const QByteArray encoded = encode(line.text);
            // Our own lines must be GBK; someone else's text that GBK lacks
            // (from a UTF-8 or UTF-16 file) is kept as near as GBK can.
            if (encode.hasError() && line.ours)
                throw AppError(QStringLiteral("无法以GBK编码写入: ") + m_path);
            bytes += encoded;
        }
        // An empty ending is kept only on the last line. A line read last without a newline, and
        // now followed by an added line, gets "\r\n".
        bytes += line.ending.isEmpty() && i + 1 < m_lines.size() ? QByteArray("\r\n") : line.ending;
    }
    writeWholeFile(m_path, bytes, m_newPermissions);
}
