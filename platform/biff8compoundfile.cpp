#include "platform/biff8compoundfile.h"
#include <QIODevice>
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
    const qint64 streamSize = qMax<qint64>(workbook.size(), kMiniStreamCutoff);
    const quint32 streamSectors = quint32((streamSize + kSector - 1) / kSector);

    // Sectors: the stream, one directory sector, the FAT, then any DIFAT
    // sectors (needed once the FAT outgrows the 109 slots of the header).
    quint32 fatSectors = 1, difatSectors = 0;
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
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * kIdsPerSector, kFreeSect);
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
    put16(header + 0x1A, 0x0003);
    put16(header + 0x1C, 0xFFFE);
    put16(header + 0x1E, 9);
    put16(header + 0x20, 6);
    put32(header + 0x2C, fatSectors);
    put32(header + 0x30, dirSector);
    put32(header + 0x38, kMiniStreamCutoff);
    put32(header + 0x3C, kEndOfChain);
    put32(header + 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(header + 0x48, difatSectors);
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header + 0x4C + 4 * i, quint32(i) < fatSectors ? firstFat + quint32(i) : kFreeSect);

    auto write = [&out](const char *data, qint64 size) { return out.write(data, size) == size; };

    if (!write(header, kSector) || !write(workbook.constData(), workbook.size()))
        return false;
    const qint64 padding = qint64(streamSectors) * kSector - workbook.size();
    if (padding > 0) {
        const QByteArray zeros(int(padding), '\0');
        if (!write(zeros.constData(), zeros.size()))
            return false;
    }

    char dir[kSector];
    directoryEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(dir + 128, QStringLiteral("Workbook"), 2, kNoStream, 0, quint32(streamSize));
    unusedEntry(dir + 256);
    unusedEntry(dir + 384);
    if (!write(dir, kSector))
        return false;

    QByteArray fatBytes(int(fat.size() * 4), '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes.data() + 4 * i, fat[i]);
    if (!write(fatBytes.constData(), fatBytes.size()))
        return false;

    for (quint32 d = 0; d < difatSectors; ++d) {
        char sector[kSector];
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            const quint32 fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + quint32(i);
            put32(sector + 4 * i, fatIndex < fatSectors ? firstFat + fatIndex : kFreeSect);
        }
        put32(sector + 4 * (kIdsPerSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        if (!write(sector, kSector))
            return false;
    }
    return true;
}
