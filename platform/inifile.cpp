#include "platform/inifile.h"
#include "platform/apperror.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

IniFile::IniFile(const QString &path) : m_path(path) { load(); }

namespace {
// GBK unless the bytes are plainly UTF-8: a byte-order mark, or non-ASCII text
// that decodes as UTF-8 without error (GBK text practically never does).
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8)(bytes.mid(3));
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
            return text;
    }
    return QStringDecoder("GBK")(bytes);
}
} // namespace

void IniFile::load()
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = decode(f.readAll());
    m_lines = text.split(QLatin1Char('\n'));
    for (QString &line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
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
    for (int i = 0; i < m_lines.size(); ++i)
        if (isHeader(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::keyLine(int header, const QString &key) const
{
    QString k, v;
    for (int i = header + 1; i < m_lines.size() && !isHeader(m_lines[i]); ++i)
        if (splitEntry(m_lines[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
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
    splitEntry(m_lines[at], &k, &v);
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
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::set(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    int header = sectionLine(section);
    if (header < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << line;
        return;
    }
    const int at = keyLine(header, key);
    if (at >= 0) {
        m_lines[at] = line;
        return;
    }
    // After the section's last entry, before any blank lines that close it.
    int end = header + 1;
    while (end < m_lines.size() && !isHeader(m_lines[end]))
        ++end;
    while (end > header + 1 && m_lines[end - 1].trimmed().isEmpty())
        --end;
    m_lines.insert(end, line);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString &section, const QList<QPair<QString, QString>> &values)
{
    const QStringList before = m_lines;
    for (const auto &v : values)
        set(section, v.first, v.second);
    try {
        save();
    } catch (...) {
        m_lines = before;
        throw;
    }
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
    QString text;
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    QStringEncoder encode("GBK");
    const QByteArray bytes = encode(text);
    if (encode.hasError())
        throw AppError(QStringLiteral("无法以GBK编码写入: ") + m_path);
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(QStringLiteral("无法写入文件: ") + m_path);
}
