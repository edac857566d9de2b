/*
 * Writes and reads compound files that hold one workbook stream. writeCompoundFile lays the
 * sectors out as header, stream, one directory sector, the FAT, then any DIFAT sectors, sizing FAT
 * and DIFAT together. readCompoundStream parses a file held in memory. CompoundReader checks the
 * header, rebuilds the FAT from the header and DIFAT chain, walks the directory chain, and returns
 * the named stream from regular sectors or from the root's mini stream. Every chain is walked
 * against a seen set and a bound, so loops and out-of-range ids end the read with a Biff8Error.
 */
#include "platform/biff8compoundfile.h"
#include <QIODevice>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

constexpr int kSector = 512;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;          // FAT sector numbers held by the header
constexpr int kIdsPerSector = kSector / 4; // 128
// Streams below this size would have to live in the mini stream; padding the
// workbook up to it keeps one simple layout.
constexpr int kMiniStreamCutoff = 4096;

void put16(char *p, quint16 v) { qToLittleEndian(v, p); }
void put32(char *p, quint32 v) { qToLittleEndian(v, p); }

// The name is stored as UTF-16 code units; the memset leaves the zero terminator. The length at
// 0x40 counts that terminator, so "Workbook" stores 18. The names used fit the 64-byte field. Both
// sibling links are none; child links the root to the entry at index 1.
void directoryEntry(char *e, const QString &name, quint8 type, quint32 child,
                    quint32 start, quint32 size)
{
    std::memset(e, 0, 128);
    for (int i = 0; i < name.size(); ++i)
        put16(e + 2 * i, name.at(i).unicode());
    put16(e + 0x40, quint16((name.size() + 1) * 2));
    e[0x42] = char(type);
    e[0x43] = 1; // black: a one-node tree
    put32(e + 0x44, kNoStream);
    put32(e + 0x48, kNoStream);
    put32(e + 0x4C, child);
    put32(e + 0x74, start);
    put32(e + 0x78, size);
}

// Fills the two spare slots of the 512-byte directory sector, which holds four 128-byte entries.
// The reader skips type 0 entries.
void unusedEntry(char *e)
{
    std::memset(e, 0, 128);
    put32(e + 0x44, kNoStream);
    put32(e + 0x48, kNoStream);
    put32(e + 0x4C, kNoStream);
}

} // namespace

bool writeCompoundFile(QIODevice &out, const QByteArray &workbook)
{
    // A 100-byte workbook is padded to 4096 bytes, so the stream takes 8 sectors. A 5000-byte one
    // keeps its size and takes 10. The padded size is what the directory entry records, so the
    // reader takes the regular-sector path.
    const qint64 streamSize = qMax<qint64>(workbook.size(), kMiniStreamCutoff);
    const quint32 streamSectors = quint32((streamSize + kSector - 1) / kSector);

    // Sectors: the stream, one directory sector, the FAT, then any DIFAT
    // sectors (needed once the FAT outgrows the 109 slots of the header).
    quint32 fatSectors = 1, difatSectors = 0;
    // Each FAT sector maps 128 sectors, and the FAT and DIFAT sectors must map themselves too.
    // Adding any of them can raise the count needed, so this repeats until both counts settle.
    // With 8 stream sectors, the total is 10 and one FAT sector suffices. Each DIFAT sector lists
    // 127 FAT sectors; its last slot chains to the next.
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        const quint32 needDifat = needFat > kHeaderDifat
            ? (needFat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    // Sector numbers start after the header, so the stream occupies sectors 0 to streamSectors - 1
    // and the directory follows it.
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * kIdsPerSector, kFreeSect);
    // The stream is one contiguous chain. For 8 sectors: fat[0..6] = 1..7, fat[7] = end of chain.
    // Every id past the listed sectors stays free.
    for (quint32 s = 0; s + 1 < streamSectors; ++s)
        fat[s] = s + 1;
    fat[streamSectors - 1] = kEndOfChain;
    fat[dirSector] = kEndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifSect;

    char header[kSector];
    std::memset(header, 0, sizeof header);
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header, signature, 8);
    put16(header + 0x18, 0x003E);
    // Major version 3 with sector shift 9 (512 bytes) and mini shift 6 is one of the combinations
    // readHeader accepts. 0xFFFE at 0x1C is the order mark it checks.
    put16(header + 0x1A, 0x0003);
    put16(header + 0x1C, 0xFFFE);
    put16(header + 0x1E, 9);
    put16(header + 0x20, 6);
    // The reader takes the FAT sector count from 0x2C, the directory start from 0x30, the cutoff
    // from 0x38, the mini-FAT start from 0x3C and the first DIFAT sector from 0x44. Here there is
    // no mini FAT.
    put32(header + 0x2C, fatSectors);
    put32(header + 0x30, dirSector);
    put32(header + 0x38, kMiniStreamCutoff);
    put32(header + 0x3C, kEndOfChain);
    put32(header + 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(header + 0x48, difatSectors);
    // The first 109 FAT sector numbers go in the header and the remaining slots are marked free.
    // Any further FAT sectors are listed in DIFAT sectors.
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header + 0x4C + 4 * i, quint32(i) < fatSectors ? firstFat + quint32(i) : kFreeSect);

    auto write = [&out](const char *data, qint64 size) { return out.write(data, size) == size; };

    // Nothing is seeked. Sector s sits at byte (s + 1) * 512, so the pieces must be written back
    // to back in sector order.
    if (!write(header, kSector) || !write(workbook.constData(), workbook.size()))
        return false;
    // Pads the stream to whole sectors. 5000 bytes fill 10 sectors (5120), so 120 zero bytes
    // follow; 100 bytes get 4000.
    const qint64 padding = qint64(streamSectors) * kSector - workbook.size();
    if (padding > 0) {
        const QByteArray zeros(int(padding), '\0');
        if (!write(zeros.constData(), zeros.size()))
            return false;
    }

    char dir[kSector];
    // The root has no mini stream: its start is end of chain and its size 0.
    directoryEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(dir + 128, QStringLiteral("Workbook"), 2, kNoStream, 0, quint32(streamSize));
    unusedEntry(dir + 256);
    unusedEntry(dir + 384);
    if (!write(dir, kSector))
        return false;

    // The FAT vector holds fatSectors × 128 ids, so it fills its sectors exactly, with free ids
    // after the used ones.
    QByteArray fatBytes(int(fat.size() * 4), '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes.data() + 4 * i, fat[i]);
    if (!write(fatBytes.constData(), fatBytes.size()))
        return false;

    for (quint32 d = 0; d < difatSectors; ++d) {
        char sector[kSector];
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            // DIFAT sector d lists FAT sectors from 109 + 127·d onward. For d = 0 and i = 0 that
            // is FAT sector 109, at firstFat + 109.
            const quint32 fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + quint32(i);
            put32(sector + 4 * i, fatIndex < fatSectors ? firstFat + fatIndex : kFreeSect);
        }
        put32(sector + 4 * (kIdsPerSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        if (!write(sector, kSector))
            return false;
    }
    return true;
}

// ---- reading ------------------------------------------------------------------

namespace {

constexpr int kHeaderSize = 512;
constexpr int kEntrySize = 128;
constexpr int kMiniSector = 64;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA; // ids from here on are markers

quint16 get16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 get32(const char *p) { return qFromLittleEndian<quint32>(p); }

class CompoundReader {
public:
    // The header and FAT are parsed here, so a malformed file throws before any stream is asked
    // for.
    explicit CompoundReader(const QByteArray &file) : m_file(file) { readHeader(); }

    // Name comparison ignores case, and the first stream entry that matches wins. When none
    // matches, a "Book" stream gets its own message about the older format.
    QByteArray stream(const QString &name)
    {
        const std::vector<QByteArray> entries = directory();
        for (const QByteArray &e : entries)
            if (quint8(e.at(0x42)) == kStream && entryName(e).compare(name, Qt::CaseInsensitive) == 0)
                return streamOf(e, entries.front());
        for (const QByteArray &e : entries)
            if (quint8(e.at(0x42)) == kStream && entryName(e).compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
                throw Biff8Error(QStringLiteral("这是Excel 5.0/95格式的工作簿，请在Excel中另存为Excel 97-2003工作簿"));
        throw Biff8Error(QStringLiteral("文件中没有“%1”").arg(name));
    }

    // Filled by readFat with the counts of FAT and DIFAT sectors read.
    CompoundFileLayout layout;

private:
    enum : quint8 { kUnused = 0, kStorage = 1, kStream = 2, kRoot = 5 };

    // This refers to the caller's bytes, so the reader must not outlive them. readCompoundStream
    // keeps both on its stack.
    const QByteArray &m_file;
    qint64 m_sectorSize = 512;
    quint32 m_sectorCount = 0;
    int m_major = 3;
    std::vector<quint32> m_fat;

    const char *at(qint64 offset) const { return m_file.constData() + offset; }

    // `need` bytes of sector `s`, which must lie inside the file.
    const char *sector(quint32 s, qint64 need) const
    {
        // The header takes the first sector-sized slot, so sector 0 starts at one sector size:
        // byte 512, or 4096 for 4096-byte sectors. The need check lets a short last sector be read
        // when fewer bytes are asked for.
        const qint64 offset = (qint64(s) + 1) * m_sectorSize;
        if (s >= m_sectorCount || offset + need > m_file.size())
            throw Biff8Error(QStringLiteral("扇区%1超出文件末尾").arg(s));
        return at(offset);
    }

    void readHeader()
    {
        static const char signature[8] = {char(0xD0), char(0xCF), char(0x11), char(0xE0),
                                          char(0xA1), char(0xB1), char(0x1A), char(0xE1)};
        // 512 bytes cover every header field read, up to the last of the 109 DIFAT slots: 0x4C +
        // 109 × 4 = 512.
        if (m_file.size() < kHeaderSize || std::memcmp(m_file.constData(), signature, 8) != 0)
            throw Biff8Error(QStringLiteral("不是Excel 97-2003工作簿"));
        m_major = get16(at(0x1A));
        const quint16 shift = get16(at(0x1E));
        if (get16(at(0x1C)) != 0xFFFE || !((m_major == 3 && shift == 9) || (m_major == 4 && shift == 12))
            || get16(at(0x20)) != 6 || get32(at(0x38)) != kMiniStreamCutoff)
            throw Biff8Error(QStringLiteral("文件头不对"));
        // Shift 9 gives 512-byte sectors and shift 12 gives 4096.
        m_sectorSize = qint64(1) << shift;
        if (m_file.size() < m_sectorSize)
            throw Biff8Error(QStringLiteral("文件太短"));
        // Counts the sectors after the first slot and includes a partial last one. A 5121-byte
        // file with 512-byte sectors gives ceil(4609 / 512) = 10.
        const qint64 sectors = (m_file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
        // Keeps every real sector id below the marker values, so a marker can never pass a bound
        // check as a sector.
        if (sectors >= kLastRegularSector)
            throw Biff8Error(QStringLiteral("文件太大"));
        m_sectorCount = quint32(sectors);
        readFat();
    }

    void readFat()
    {
        const quint32 fatSectors = get32(at(0x2C));
        // Bounds the count before it sizes the reserve and the loops below.
        if (fatSectors > m_sectorCount)
            throw Biff8Error(QStringLiteral("分配表的扇区数超出文件"));
        const int idsPerSector = int(m_sectorSize / 4);
        std::vector<quint32> ids;
        ids.reserve(fatSectors);
        // The header's slots come first; it lists at most 109 FAT sectors.
        for (int i = 0; i < kHeaderDifat && ids.size() < fatSectors; ++i)
            ids.push_back(get32(at(0x4C + 4 * i)));
        // Further FAT sectors are listed by the DIFAT chain.
        std::vector<bool> seen(m_sectorCount);
        quint32 difat = get32(at(0x44));
        while (ids.size() < fatSectors) {
            if (difat >= m_sectorCount)
                throw Biff8Error(QStringLiteral("分配表索引链断了"));
            if (seen[difat])
                throw Biff8Error(QStringLiteral("分配表索引链有循环"));
            seen[difat] = true;
            ++layout.difatSectors;
            const char *p = sector(difat, m_sectorSize);
            for (int i = 0; i < idsPerSector - 1 && ids.size() < fatSectors; ++i)
                ids.push_back(get32(p + 4 * i));
            // The last slot of a DIFAT sector holds the next DIFAT sector.
            difat = get32(p + m_sectorSize - 4);
        }
        layout.fatSectors = fatSectors;

        // The seen set is reused, so each FAT sector may appear only once.
        std::fill(seen.begin(), seen.end(), false);
        m_fat.reserve(size_t(fatSectors) * size_t(idsPerSector));
        for (quint32 id : ids) {
            if (id >= m_sectorCount || seen[id])
                throw Biff8Error(QStringLiteral("分配表的扇区号重复或超出文件"));
            seen[id] = true;
            const char *p = sector(id, m_sectorSize);
            // FAT entries can name sectors beyond the file. walk's limit rejects them when a chain
            // reaches them.
            for (int i = 0; i < idsPerSector; ++i)
                m_fat.push_back(get32(p + 4 * i));
        }
    }

    // The sectors of a chain in `table`, each below `limit`: `want` of them,
    // or up to the end-of-chain mark when `want` is negative.
    static std::vector<quint32> walk(quint32 start, const std::vector<quint32> &table, quint64 limit,
                                     qint64 want, const QString &what)
    {
        // Clamping to the table size keeps table[s] inside the vector, even when the FAT is
        // shorter than the file's sector count.
        limit = qMin<quint64>(limit, table.size());
        std::vector<quint32> chain;
        std::vector<bool> seen(limit);
        quint32 s = start;
        // With a count, the walk stops after that many sectors and does not check the end mark.
        // With a negative count, it runs to the end mark, and any other marker fails the limit
        // check.
        while (want < 0 ? s != kEndOfChain : qint64(chain.size()) < want) {
            if (s >= limit)
                throw Biff8Error(QStringLiteral("%1的扇区链断了或超出文件").arg(what));
            if (seen[s])
                throw Biff8Error(QStringLiteral("%1的扇区链有循环").arg(what));
            seen[s] = true;
            chain.push_back(s);
            s = table[s];
        }
        return chain;
    }

    std::vector<QByteArray> directory() const
    {
        const QString what = QStringLiteral("目录");
        const std::vector<quint32> chain = walk(get32(at(0x30)), m_fat, m_sectorCount, -1, what);
        std::vector<QByteArray> entries;
        for (quint32 s : chain) {
            const char *p = sector(s, m_sectorSize);
            for (qint64 i = 0; i < m_sectorSize; i += kEntrySize)
                entries.emplace_back(p + i, kEntrySize);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const QByteArray &e = entries[i];
            const quint8 type = quint8(e.at(0x42));
            if (type == kUnused)
                continue;
            // Only entry 0 may be the root, and entry 0 must be the root.
            if ((type != kStorage && type != kStream && type != kRoot) || (i == 0) != (type == kRoot))
                throw Biff8Error(QStringLiteral("目录项%1的类型不对").arg(i));
            const quint16 length = get16(e.constData() + 0x40);
            // The length counts the terminator, so it must be even, between 2 and 64, and end on a
            // zero code unit.
            if (length < 2 || length > 64 || length % 2 || get16(e.constData() + length - 2) != 0)
                throw Biff8Error(QStringLiteral("目录项%1的名称长度不对").arg(i));
        }
        if (entries.empty() || quint8(entries.front().at(0x42)) != kRoot)
            throw Biff8Error(QStringLiteral("目录没有根项"));
        return entries;
    }

    static QString entryName(const QByteArray &e)
    {
        // A stored length of 18 gives 8 characters.
        const int chars = get16(e.constData() + 0x40) / 2 - 1;
        QString name;
        for (int i = 0; i < chars; ++i)
            name += QChar(get16(e.constData() + 2 * i));
        return name;
    }

    quint64 sizeOf(const QByteArray &e) const
    {
        // Version 3 files may leave anything in the high half.
        quint64 size = get32(e.constData() + 0x78);
        // Only version 4 adds the high 32 bits.
        if (m_major == 4)
            size |= quint64(get32(e.constData() + 0x7C)) << 32;
        // Capping the size at the file size also bounds the reserve calls that follow.
        if (size > quint64(m_file.size()))
            throw Biff8Error(QStringLiteral("流的长度超出文件"));
        return size;
    }

    QByteArray regularStream(quint32 start, quint64 size, const QString &what) const
    {
        // Asks for ceil(size / sector size) sectors: 5000 bytes with 512-byte sectors gives 10.
        const std::vector<quint32> chain = walk(start, m_fat, m_sectorCount,
                                                qint64((size + m_sectorSize - 1) / m_sectorSize), what);
        QByteArray data;
        data.reserve(qsizetype(size));
        for (quint32 s : chain) {
            // Only the last sector is cut short. For 5000 bytes it gives 5000 − 4608 = 392 bytes.
            const qint64 n = qMin<qint64>(m_sectorSize, qint64(size) - data.size());
            data.append(sector(s, n), n);
        }
        return data;
    }

    QByteArray streamOf(const QByteArray &e, const QByteArray &root) const
    {
        const QString what = QStringLiteral("工作簿");
        const quint64 size = sizeOf(e);
        const quint32 start = get32(e.constData() + 0x74);
        // At or above the cutoff the stream lives in regular sectors. The writer's padding puts
        // the workbook on this path.
        if (size >= kMiniStreamCutoff)
            return regularStream(start, size, what);

        // Small streams live in 64-byte pieces of the root entry's mini stream.
        const QByteArray mini = regularStream(get32(root.constData() + 0x74), sizeOf(root),
                                              QStringLiteral("小流"));
        const QString tableWhat = QStringLiteral("小扇区分配表");
        std::vector<quint32> miniFat;
        // The mini FAT's own sectors follow the regular FAT, starting at the sector named at 0x3C.
        for (quint32 s : walk(get32(at(0x3C)), m_fat, m_sectorCount, -1, tableWhat)) {
            const char *p = sector(s, m_sectorSize);
            for (qint64 i = 0; i < m_sectorSize; i += 4)
                miniFat.push_back(get32(p + i));
        }
        // Mini sector ids are bounded by how many 64-byte pieces the mini stream really holds.
        const quint64 miniSectors = (quint64(mini.size()) + kMiniSector - 1) / kMiniSector;
        const std::vector<quint32> chain = walk(start, miniFat, miniSectors,
                                                qint64((size + kMiniSector - 1) / kMiniSector), what);
        QByteArray data;
        data.reserve(qsizetype(size));
        for (quint32 s : chain) {
            // Mini sector s starts at byte s × 64 of the mini stream. A short last piece is
            // checked against its length.
            const qint64 offset = qint64(s) * kMiniSector;
            const qint64 n = qMin<qint64>(kMiniSector, qint64(size) - data.size());
            if (offset + n > mini.size())
                throw Biff8Error(QStringLiteral("%1的小扇区超出小流").arg(what));
            data.append(mini.constData() + offset, n);
        }
        return data;
    }
};

} // namespace

QByteArray readCompoundStream(const QByteArray &file, const QString &name, CompoundFileLayout *layout)
{
    CompoundReader reader(file);
    QByteArray stream = reader.stream(name);
    // The layout is copied only after the stream is found. Every Biff8Error propagates to the
    // caller, and the layout is then left untouched.
    if (layout)
        *layout = reader.layout;
    return stream;
}
