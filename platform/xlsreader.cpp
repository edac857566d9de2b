/*
 * Reads one sheet of a BIFF8 workbook through Biff8::Workbook and serves its cells as text.
 * Construction reads the size-capped file, finds the sheet by trimmed, case-insensitive name,
 * keeps its cells and builds the headings from row 0. After that, text() maps each data row to the
 * sheet row below it and formats numbers, dates and times. A Biff8Error from the parser becomes an
 * AppError naming the file.
 */
#include "platform/xlsreader.h"
#include "platform/apperror.h"
#include "platform/numbertext.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QByteArray readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw AppError(QStringLiteral("找不到Excel文件“%1”！").arg(shown(path)));
    if (info.size() > XlsReader::kMaxFileBytes)
        throw AppError(QStringLiteral("Excel文件“%1”太大（超过%2 MB），无法读取！")
                           .arg(shown(path))
                           .arg(XlsReader::kMaxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法打开Excel文件“%1”：%2").arg(shown(path), file.errorString()));
    // The read stays bounded even if the file grew after the size check.
    return file.read(XlsReader::kMaxFileBytes + 1);
}

AppError unreadable(const QString &path, const Biff8Error &e)
{
    return AppError(QStringLiteral("无法读取Excel文件“%1”，请确认它是Excel 97-2003工作簿（.xls）！\n（%2）")
                        .arg(shown(path), e.message()));
}

// Excel's day numbers: day 1 is 1900-01-01 and it counts a 29 February 1900
// that never was; workbooks made on old Macs count from 1904-01-01 instead.
QString dateTimeText(double serial, Biff8::NumberStyle style, bool dates1904)
{
    constexpr double kLastDay = 2958465; // 9999-12-31
    // Plain numbers, negative values and serials past 9999-12-31 are not read as dates and go
    // through numberText instead.
    if (style == Biff8::NumberStyle::Plain || serial < 0 || serial >= kLastDay + 1)
        return XlsReader::numberText(serial);
    qint64 day = qint64(std::floor(serial));
    // The fraction of a day is rounded to whole seconds; a value just short of a whole day rounds
    // to 86400 and becomes midnight of the next day.
    qint64 seconds = std::llround((serial - double(day)) * 86400);
    if (seconds >= 86400) {
        ++day;
        seconds -= 86400;
    }
    QDate date;
    if (dates1904)
        date = QDate(1904, 1, 1).addDays(day);
    else
        date = (day < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).addDays(day);
    const QString timeText = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
    const QString dateText = date.toString(QStringLiteral("yyyy-MM-dd"));
    switch (style) {
    case Biff8::NumberStyle::Date:
        return dateText;
    case Biff8::NumberStyle::DateTime:
        return dateText + QLatin1Char(' ') + timeText;
    default:
        return timeText;
    }
}

QString columnName(int column)
{
    QString name;
    // This is bijective base 26: column 0 gives A and 25 gives Z, while 26 sets c to 27, which
    // prepends A and then, with c at 1, another A, giving AA.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

} // namespace

XlsReader::XlsReader(const QString &path, const QString &sheet) : XlsReader(readFile(path), path, sheet) { }

XlsReader::XlsReader(const QByteArray &file, const QString &path, const QString &sheet)
    : m_path(path), m_sheet(sheet.trimmed())
{
    try {
        load(file);
    } catch (const Biff8Error &e) {
        throw unreadable(path, e);
    }
}

void XlsReader::load(const QByteArray &file)
{
    const Biff8::Workbook book(file);
    const QStringList &names = book.sheetNames();
    int index = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).trimmed().compare(m_sheet, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0)
        throw AppError(QStringLiteral("Excel文件“%1”中没有名为“%2”的工作表！").arg(shown(m_path), m_sheet));
    // Keeps the sheet's own spelling for later messages.
    m_sheet = names.at(index);
    m_cells = book.sheet(index);

    int columns = 0;
    for (const Biff8::Cell &c : m_cells.cells)
        columns = qMax(columns, c.column + 1);
    // Takes the row of the last stored cell; data row n is sheet row n+1, so that sheet row number
    // is the count of data rows up to it.
    if (!m_cells.cells.empty())
        m_rowCount = m_cells.cells.back().row;
    for (int c = 0; c < columns; ++c) {
        const Biff8::Cell *cell = m_cells.find(0, c);
        // A TRUE/FALSE or error heading names no column.
        const bool value = cell && (cell->kind == Biff8::CellKind::Boolean || cell->kind == Biff8::CellKind::Error);
        // text(-1, c) reads sheet row 0, the heading row, with the same formatting as the data
        // cells.
        m_headings.append(value ? QString() : text(-1, c));
    }
}

QStringList XlsReader::sheetNames(const QString &path) { return sheetNames(readFile(path), path); }

QStringList XlsReader::sheetNames(const QByteArray &file, const QString &path)
{
    try {
        return Biff8::Workbook(file).sheetNames();
    } catch (const Biff8Error &e) {
        throw unreadable(path, e);
    }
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
        throw AppError(
            QStringLiteral("Excel文件“%1”的工作表“%2”中没有“%3”列！").arg(shown(m_path), m_sheet, heading.trimmed()));
    return c;
}

QString XlsReader::text(int row, int column) const
{
    // Data row r is sheet row r+1, since row 0 holds the headings.
    const Biff8::Cell *cell = m_cells.find(row + 1, column);
    if (!cell)
        return QString();
    switch (cell->kind) {
    case Biff8::CellKind::Text:
        return cell->text;
    case Biff8::CellKind::Number:
        return dateTimeText(cell->number, cell->style, m_cells.dates1904);
    case Biff8::CellKind::Boolean:
    case Biff8::CellKind::Error:
        break;
    }
    const QString value = cell->kind == Biff8::CellKind::Boolean
        ? QStringLiteral("逻辑值%1").arg(cell->code ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
        : QStringLiteral("错误值%1").arg(Biff8::errorValueText(cell->code));
    throw AppError(QStringLiteral("Excel文件“%1”的工作表“%2”中单元格%3%4是%5，不是文字或数字，请改正后再试！")
                       .arg(shown(m_path), m_sheet, columnName(column))
                       .arg(row + 2)
                       .arg(value));
}

QString XlsReader::numberText(double value)
{
    // Whole numbers as all their digits: formatNumber's 15 significant digits
    // would round a 16-digit or longer code, and Excel keeps IMEIs and phone
    // numbers typed into a cell as numbers.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e21) {
        // −0 compares equal to 0, so it also reads as a plain 0.
        if (value == 0)
            return QStringLiteral("0");
        return QString::number(value, 'f', 0);
    }
    return formatNumber(value);
}
