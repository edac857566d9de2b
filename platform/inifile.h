#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A Windows-profile INI file in GBK (code page 936). Each instance reads the
// file when made and every write goes straight back to disk, so nothing is
// cached between handlers. A missing or unreadable file reads as empty. Lines
// the program does not write (comments, other sections) are kept as they are;
// a file saved as UTF-8 by an editor is read as such and written back as GBK.
class IniFile {
public:
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A whole number; a missing key, an empty value or other text gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Throws AppError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Several keys in one write of the file: all of them or none.
    void writeStrings(const QString &section, const QList<QPair<QString, QString>> &values);

    QString path() const { return m_path; }

private:
    void load();
    void save() const;
    void set(const QString &section, const QString &key, const QString &value);
    // Index of the section's header line, or -1.
    int sectionLine(const QString &section) const;
    // Index of the key's line within the section starting at header, or -1.
    int keyLine(int header, const QString &key) const;
    static bool isHeader(const QString &line, QString *name = nullptr);
    static bool splitEntry(const QString &line, QString *key, QString *value);

    QString m_path;
    QStringList m_lines;
};
