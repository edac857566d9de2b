#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A Windows-profile INI file in GBK (code page 936). Each instance reads the
// file when made and every write goes straight back to disk, so nothing is
// cached between handlers. A missing or unreadable file reads as empty.
// Lines the program does not write go back byte for byte as they came, so a
// byte that is not GBK in someone else's line never stops a write. A file
// saved as UTF-8 or UTF-16 by an editor is read as such and written back as
// GBK. A write that changes nothing leaves the file alone.
class IniFile {
public:
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A whole number; a missing key, an empty value or other text gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // The file is written whole (WholeFile): when it cannot be, AppError says
    // why and the file keeps its old bytes. A value is one line: its line
    // breaks are folded into blanks.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Several keys in one write of the file: all of them or none.
    void writeStrings(const QString &section, const QList<QPair<QString, QString>> &values);

    // Permissions the file gets when a write creates it.
    void setPermissionsWhenCreated(QFileDevice::Permissions permissions) { m_newPermissions = permissions; }

    QString path() const { return m_path; }

private:
    struct Line {
        QString text;
        // The bytes as read, without their line ending; empty once changed.
        std::optional<QByteArray> raw;
        QByteArray ending;
        // Written by us: must be GBK.
        bool ours = false;
    };
    void load();
    void save() const;
    bool set(const QString &section, const QString &key, const QString &value);
    // Index of the section's header line, or -1.
    int sectionLine(const QString &section) const;
    // Index of the key's line within the section starting at header, or -1.
    int keyLine(int header, const QString &key) const;
    static bool isHeader(const QString &line, QString *name = nullptr);
    static bool splitEntry(const QString &line, QString *key, QString *value);

    QString m_path;
    QList<Line> m_lines;
    // Lines keep their bytes only when the file is GBK already.
    bool m_convert = false;
    std::optional<QFileDevice::Permissions> m_newPermissions;
};
