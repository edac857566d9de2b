#include "platform/xlsreader.h"
#include "platform/guard.h"
#include "platform/numbertext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>
#include <cmath>
#include <memory>

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

struct Closer {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

Handle openWorkbook(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("找不到Excel文件“%1”！").arg(shown(path)));
    const void *raw = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &raw);
    // freexl wants its handle closed even when opening failed.
    Handle handle(raw);
    if (rc != FREEXL_OK || !raw)
        throw AppError(QStringLiteral("无法读取Excel文件“%1”，请确认它是Excel 97-2003工作簿（.xls）！")
                           .arg(shown(path)));
    return handle;
}

QStringList namesOf(const void *handle)
{
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList names;
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, quint16(i), &name) == FREEXL_OK && name)
            names.append(QString::fromUtf8(name));
        else
            names.append(QString());
    }
    return names;
}

QString cellText(const void *handle, unsigned int row, unsigned short column)
{
    FreeXL_CellValue value;
    if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
        return QString();
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return XlsReader::numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
    default:
        return QString();
    }
}

} // namespace

XlsReader::XlsReader(const QString &path, const QString &sheet)
    : m_path(path), m_sheet(sheet.trimmed())
{
    Handle handle = openWorkbook(path);
    const QStringList names = namesOf(handle.get());
    int index = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).trimmed().compare(m_sheet, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0)
        throw AppError(QStringLiteral("Excel文件“%1”中没有名为“%2”的工作表！").arg(shown(path), m_sheet));
    m_sheet = names.at(index);
    if (freexl_select_active_worksheet(handle.get(), quint16(index)) != FREEXL_OK)
        throw AppError(QStringLiteral("无法读取Excel文件“%1”的工作表“%2”！").arg(shown(path), m_sheet));
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle.get(), &rows, &columns);
    if (rows == 0)
        return;
    for (unsigned short c = 0; c < columns; ++c)
        m_headings.append(cellText(handle.get(), 0, c));
    m_rows.reserve(rows - 1);
    for (unsigned int r = 1; r < rows; ++r) {
        QStringList line;
        line.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c)
            line.append(cellText(handle.get(), r, c));
        m_rows.append(line);
    }
}

QStringList XlsReader::sheetNames(const QString &path)
{
    return namesOf(openWorkbook(path).get());
}

int XlsReader::findColumn(const QString &heading) const
{
    const QString wanted = heading.trimmed();
    for (int c = 0; c < m_headings.size(); ++c)
        if (m_headings.at(c).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int XlsReader::column(const QString &heading) const
{
    const int c = findColumn(heading);
    if (c < 0)
        throw AppError(QStringLiteral("Excel文件“%1”的工作表“%2”中没有“%3”列！")
                           .arg(shown(m_path), m_sheet, heading.trimmed()));
    return c;
}

QString XlsReader::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    return m_rows.at(row).value(column);
}

QString XlsReader::numberText(double value)
{
    // Whole numbers as all their digits: formatNumber's 15 significant digits
    // would round a 16-digit or longer code, and Excel keeps IMEIs and phone
    // numbers typed into a cell as numbers.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e21) {
        if (value == 0)
            return QStringLiteral("0");
        return QString::number(value, 'f', 0);
    }
    return formatNumber(value);
}
